// Rings for the geometry's tests: a hole table and the spacing asked for.
#pragma once

#include <initializer_list>

#include "data/data.h"
#include "geometry/geometry.h"

// Bundles what angle_excess needs besides the radius, so one trial can be tried at many radii.
struct trial {
    data::ring holes;
    double spacing;
};

inline trial ring_of(std::initializer_list<double> diameters, double spacing)
{
    trial t = {};
    // n is both the count and the next free slot; it starts at 0 because t is value-initialised.
    for (double d : diameters)
        t.holes.d[t.holes.n++] = d;
    t.spacing = spacing;
    return t;
}

inline trial equal_ring(int n, double diameter, double spacing)
{
    trial t = {};
    for (int i = 0; i < n; i++)
        t.holes.d[t.holes.n++] = diameter;
    t.spacing = spacing;
    return t;
}

inline double excess(const trial& t, double r)
{
    return geometry::angle_excess(&t.holes, t.spacing, r);
}
