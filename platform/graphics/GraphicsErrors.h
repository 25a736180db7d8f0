#pragma once
// Errors of the graphics unit.
#include "platform/rtl/SysUtils.h"

// A picture file or stream that cannot be read (unknown format, corrupt or truncated data).
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// An operation the graphic does not support or a bad argument (a scan line out of range).
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};

// A bitmap too large to create.
class EOutOfResources : public EOutOfMemory {
public:
    using EOutOfMemory::EOutOfMemory;
    EOutOfResources() : EOutOfMemory("Out of system resources") {}
};

// A JPEG picture that libjpeg cannot decode: "JPEG error #N" with libjpeg's message number.
class EJPEG : public EInvalidGraphic {
public:
    using EInvalidGraphic::EInvalidGraphic;
};
