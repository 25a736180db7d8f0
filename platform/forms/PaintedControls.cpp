// Standard controls with a paint of their owner over the standard look.
#include "platform/forms/PaintedControls.h"
#include "platform/forms/private/Bridge.h"
#include "platform/forms/private/PaintScope.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <functional>

namespace {

// Lets the widget paint itself first, then hands a canvas on it to Over.
class TPaintOverFilter : public QObject {
public:
    // The filter is made a child of Parent and is freed with it.
    TPaintOverFilter(QObject* Parent, std::function<void(TCanvas*)> AOver)
        : QObject(Parent), Over(std::move(AOver)) {}

protected:
    bool eventFilter(QObject* Object, QEvent* E) override {
        // While Busy is set, a paint that arrives during the base paint gets ordinary handling.
        if (E->type() != QEvent::Paint || Busy) return false;
        auto* W = qobject_cast<QWidget*>(Object);
        auto* CW = dynamic_cast<IControlWidget*>(W);
        if (!W || !CW || !CW->Control()) return false;
        Busy = true;
        // The widget's standard paint runs first, so Over draws on top of it.
        CW->CallBase(E);
        try {
            TCanvas Canvas;
            TWidgetPaintScope Scope(W, &Canvas);
            Over(&Canvas);
        } catch (...) {
            // An exception from the owner's drawing is posted rather than thrown through Qt's
            // event dispatch, and Busy is still reset below.
            PostException(std::current_exception());
        }
        Busy = false;
        // Returning true stops Qt from painting the widget a second time.
        return true;
    }

private:
    std::function<void(TCanvas*)> Over;
    bool Busy = false;
};

void InstallPaintOver(QWidget* W, std::function<void(TCanvas*)> Over) {
    static const QString Name = QStringLiteral("ZelPaintOver");
    // The named child marks a widget that already has the filter. A second call keeps the first
    // Over and installs nothing.
    if (!W || W->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly)) return;
    auto* Filter = new TPaintOverFilter(W, std::move(Over));
    Filter->setObjectName(Name);
    W->installEventFilter(Filter);
}

} // namespace

void TPaintedButton::InitWidget() {
    TButton::InitWidget();
    InstallPaintOver(FWidget, [this](TCanvas* C) { PaintOver(C); });
}

void TPaintedButton::PaintOver(TCanvas*) {}

void TPaintedComboBox::InitWidget() {
    TComboBox::InitWidget();
    InstallPaintOver(FWidget, [this](TCanvas* C) { PaintOver(C); });
}

void TPaintedComboBox::PaintOver(TCanvas*) {}

Integer TPaintedComboBox::GetDroppedWidth() {
    auto* B = static_cast<QComboBox*>(Widget());
    // Gives the larger of the list view's minimum width and the control's width. For example, a
    // minimum of 0 with a width of 120 gives 120.
    return std::max<Integer>(B->view()->minimumWidth(), GetWidth());
}

void TPaintedComboBox::SetDroppedWidth(Integer Value) {
    auto* B = static_cast<QComboBox*>(Widget());
    // A negative value is clamped to 0.
    B->view()->setMinimumWidth(std::max<Integer>(Value, 0));
}
