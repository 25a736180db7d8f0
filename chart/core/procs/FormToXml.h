#pragma once
// Conversion of a stored layout in text form (object, property, list, collection and end
// lines) into an XML document with one element per object, property group and property.
#include "platform/classes/Classes.h"

// A stack of texts: Push adds at the end and answers the new index, Pop removes and answers
// the last text (empty when the stack is empty).
class TStringsStack : public TStringList {
    ZEL_CLASS(TStringsStack, TStringList)
public:
    Integer Push(const String& S) { return Add(S); }
    String Pop();
};

// "shift_jis" when the system's language is Japanese, else "ISO-8859-1".
String ZelDefaultXMLEncoding();
// The XML declaration, version 1.0, with the encoding attribute when Encoding is not empty.
String ZelXMLHeader(const String& Encoding);

// Reads the text form from the stream's position and writes the XML lines (CR LF ended) from
// position 0, the stream ending where the XML ends. A line that fits no rule of the text form
// (or a form that ends inside an object, list or collection) raises EAssertionFailed
// "Wrong DFM format: " with that line, naming its line number; the stream is then unchanged.
void ConvertTextToXML(TStream* Stream, bool WithHeader = true);
