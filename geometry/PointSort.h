#pragma once
// Puts a scattered point set, held as parallel x and y arrays owned by the
// caller, into a walkable order in place: along a line, or by angle around a
// centre. The constructor does all the work; the object is not consulted again.
#include <vector>

class CPointSort {
public:
    // Orders the points by their signed position along the line through
    // linePoint with the given direction (it need not be a unit vector).
    CPointSort(int n, double x[], double y[], const double linePoint[2], const double direction[2]);
    // Orders the points by angle around the centre, then starts the order after
    // the largest gap between neighbours, or, with a direction, at the first
    // point whose angular interval with its predecessor holds that direction.
    CPointSort(int n, double x[], double y[], double centreX, double centreY,
               const double direction[2] = nullptr);
    ~CPointSort();

    CPointSort(const CPointSort&) = delete;
    CPointSort& operator=(const CPointSort&) = delete;

private:
    // Sizes the index and work arrays for n points; false (nothing to order) below 2.
    bool Start(int n);
    // Sorts the index array by the keys held in the work array, then reorders
    // x and y through the work array.
    void SortByKeys(double x[], double y[]);
    void Reorder(double v[]);
    // Moves v[start] to the front, keeping the cyclic order.
    void RotateToStart(double v[], int start);

    int m_count = 0;
    std::vector<int> m_index;
    std::vector<double> m_work;
};
