/*
 * Holds plain value types whose coordinates start at zero and whose set overloads overwrite them
 * all without checking or converting anything.
 */
#pragma once
// Points of the model in double coordinates: a point, and a pair of points (a line segment).

class JPoint
{
public:
    JPoint() = default;
    JPoint(double x_, double y_) : x(x_), y(y_) {}
    JPoint(const JPoint&) = default;
    JPoint& operator=(const JPoint&) = default;

    void set(double x_, double y_)
    {
        x = x_;
        y = y_;
    }
    void set(const JPoint& p) { *this = p; }

    // Compares the doubles exactly, with no tolerance, so 0.1 + 0.2 differs from 0.3 and a NaN
    // coordinate makes a point unequal to itself.
    bool operator==(const JPoint&) const = default;

    double x = 0.0;
    double y = 0.0;
};

class JPoint2
{
public:
    JPoint2() = default;
    JPoint2(double x1_, double y1_, double x2_, double y2_) : x1(x1_), y1(y1_), x2(x2_), y2(y2_) {}
    JPoint2(const JPoint2&) = default;
    JPoint2& operator=(const JPoint2&) = default;

    void set(double x1_, double y1_, double x2_, double y2_)
    {
        x1 = x1_;
        y1 = y1_;
        x2 = x2_;
        y2 = y2_;
    }
    void set(const JPoint2& p) { *this = p; }

    // Order counts: (0,0,1,1) is not equal to (1,1,0,0).
    bool operator==(const JPoint2&) const = default;

    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};
