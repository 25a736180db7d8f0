#pragma once
// The component model's own name for a watch of components that go (see TFreeWatch).
#include "platform/classes/FreeWatch.h"

namespace ZelClassesPrivate {

class TAliveWatch : public TFreeWatch {
public:
    using TFreeWatch::TFreeWatch;
};

} // namespace ZelClassesPrivate
