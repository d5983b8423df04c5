# Run by FreeCAD's freecadcmd: opens part.step of the current folder with
# FreeCAD's own reader and prints, on one line after "ZOLT ", what the test
# checks: whether the shape is valid, its volume, its solids, and each
# cylindrical face's radius and axis, in FreeCAD's millimetres.
import json
import os

import Part

shape = Part.Shape()
shape.read(os.path.join(os.getcwd(), "part.step"))
cylinders = []
for face in shape.Faces:
    s = face.Surface
    if isinstance(s, Part.Cylinder):
        cylinders.append([s.Radius, s.Center.x, s.Center.y, s.Axis.x, s.Axis.y, s.Axis.z])
print("ZOLT " + json.dumps({
    "valid": shape.isValid(),
    "volume": shape.Volume,
    "solids": len(shape.Solids),
    "cylinders": cylinders,
}))
