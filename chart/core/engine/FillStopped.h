#pragma once
// The error that stops a fill of a series freed by one of its handlers.
#include "chart/core/engine/SeriesBase.h"

// Raised by AddXY when its OnBeforeAdd handler freed the series, or freed a source while the
// series was filled: whoever adds the points (a function, a loop) must stop. A fill of the
// series catches it; a caller who adds points by itself learns that the series is gone.
class ESeriesFillStopped : public ChartException {
public:
    using ChartException::ChartException;
};
