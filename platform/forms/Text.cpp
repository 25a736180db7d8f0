// Windows-1252 <-> Unicode. Bytes 0x80..0x9F carry typographic characters in this code page;
// five of them are unassigned and map to the C1 control of the same number.
#include "platform/forms/private/Text.h"

namespace {
const char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QString ToQString(const String& S) {
    QString R;
    R.reserve(qsizetype(S.size()));
    for (unsigned char C : S)
        R.append(QChar(C >= 0x80 && C < 0xA0 ? High[C - 0x80] : char16_t(C)));
    return R;
}

String FromQString(const QString& S) {
    String R;
    R.reserve(size_t(S.size()));
    for (QChar QC : S) {
        const char16_t C = QC.unicode();
        if (C < 0x80 || (C >= 0xA0 && C <= 0xFF)) {
            R.push_back(char(C));
            continue;
        }
        char Out = '?';
        for (int I = 0; I < 32; ++I)
            if (High[I] == C) {
                Out = char(0x80 + I);
                break;
            }
        R.push_back(Out);
    }
    return R;
}
