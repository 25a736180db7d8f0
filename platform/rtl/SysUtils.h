#pragma once
// The exception base class and the text utilities of the runtime library.
#include "platform/rtl/System.h"
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(const String& Msg) : FMessage(Msg) {}
    virtual ~Exception() = default;
    const String& Message() const { return FMessage; }
    void SetMessage(const String& Msg) { FMessage = Msg; }
    const char* what() const noexcept override { return FMessage.c_str(); }

protected:
    String FMessage;
};
