// The colour dialog on Qt's colour dialog.
#include "platform/forms/Dialogs.h"
#include "platform/classes/Lists.h"
#include "platform/forms/Forms.h"
#include "platform/forms/private/Bridge.h"

#include <QApplication>
#include <QColorDialog>

namespace {

// Each of Qt's sixteen custom colour slots is stored in the custom colours as a "ColorA" to
// "ColorP" entry.
constexpr int NumCustomColors = 16;

// Packs red into the low byte, then green, then blue: red 0x12, green 0x34, blue 0x56 gives
// 0x563412.
TColor FromQColor(const QColor& C) {
    return static_cast<TColor>(C.red() | (C.green() << 8) | (C.blue() << 16));
}

String CustomColorName(int Index) {
    return "Color" + String(1, char('A' + Index));
}

} // namespace

TColorDialog::TColorDialog(TComponent* AOwner)
    : TComponent(AOwner), FCustomColors(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

void TColorDialog::SetCustomColors(TStrings* Value) {
    FCustomColors->Assign(Value);
}

bool TColorDialog::Execute() {
    QWidget* Parent = QApplication::activeWindow();
    QColorDialog Dialog(ToQColor(Color), Parent);
    Dialog.setOption(QColorDialog::DontUseNativeDialog);
    Dialog.setOption(QColorDialog::ShowAlphaChannel, false);
    // The "$" prefix makes TryStrToInt read the value as hex, and only the low 24 bits are kept;
    // an empty or unparsable entry leaves that slot white.
    for (int I = 0; I < NumCustomColors; ++I) {
        const String Value = FCustomColors->Values(CustomColorName(I));
        TColor C = clWhite;
        if (!Value.empty()) {
            Integer Parsed = 0;
            if (TryStrToInt("$" + Value, Parsed)) C = static_cast<TColor>(Parsed & 0xFFFFFF);
        }
        QColorDialog::setCustomColor(I, ToQColor(C));
    }
    // A cancelled dialog leaves Color and the custom colours unchanged.
    if (Dialog.exec() != QDialog::Accepted) return false;
    Color = FromQColor(Dialog.selectedColor());
    // Every slot is written back as six hex digits of its TColor, so blue comes first.
    FCustomColors->Clear();
    for (int I = 0; I < NumCustomColors; ++I)
        FCustomColors->Add(CustomColorName(I) + "=" +
                           QString::asprintf("%06X", unsigned(FromQColor(QColorDialog::customColor(I))))
                               .toStdString());
    return true;
}
