// Sets the hole table and the run values that the geometry reads.
#pragma once

#include <initializer_list>

#include "data/data.h"
#include "geometry/geometry.h"

inline void set_ring(std::initializer_list<double> diameters, double spacing)
{
    data::nholes = 0;
    for (double d : diameters)
        data::holedia[data::nholes++] = d;
    geometry::spacing = spacing;
}

inline void set_equal_ring(int n, double diameter, double spacing)
{
    data::nholes = 0;
    for (int i = 0; i < n; i++)
        data::holedia[data::nholes++] = diameter;
    geometry::spacing = spacing;
}
