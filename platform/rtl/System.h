#pragma once
// The language runtime's basic types. Strings hold 8-bit Windows-1252 text; conversion to
// Unicode happens only where text crosses into the windowing library.
#include <cstdint>
#include <string>
#include <vector>

using Integer = int32_t;
using LongInt = int32_t;
using Cardinal = uint32_t;
using LongWord = uint32_t;
using DWORD = uint32_t;
using Word = uint16_t;
using SmallInt = int16_t;
using ShortInt = int8_t;
using Byte = uint8_t;
using Int64 = int64_t;
using Double = double;
using Single = float;
using Extended = long double;
using Boolean = bool;
using AnsiChar = char;
using String = std::string;
using TDateTime = double;

template <typename T> using TArray = std::vector<T>;
