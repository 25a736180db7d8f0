// Values a stored rule leaves out, written last because the values read before them would
// change them: the writer writes them until the reader would end with the object's values, and
// refuses an object whose setters keep changing one another.
#include "tests/platform/classes/Fixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A part whose Tilt setter shifts Weight, and, while Fights is set, whose Weight setter shifts
// Tilt back: then no order of the two values ever leaves both as they were.
class TSeesaw : public TPersistent {
    ZEL_CLASS(TSeesaw, TPersistent)
public:
    static bool Fights;
    Integer Weight = 5;
    Integer Tilt = 0;
    Integer GetWeight() const { return Weight; }
    void SetWeight(Integer V) {
        Weight = V;
        if (Fights) ++Tilt;
    }
    Integer GetTilt() const { return Tilt; }
    void SetTilt(Integer V) {
        Tilt = V;
        ++Weight;
    }
    // Weight 0 is the usual value, left out.
    bool IsWeightStored() const { return Weight != 0; }
    static void Publish(TPublisher<TSeesaw>& P) {
        P.Property("Weight", &TSeesaw::GetWeight, &TSeesaw::SetWeight)
            .StoredBy<TSeesaw>(&TSeesaw::IsWeightStored);
        P.Property("Tilt", &TSeesaw::GetTilt, &TSeesaw::SetTilt);
    }
};
bool TSeesaw::Fights = false;

class TSeesawWidget : public TComponent {
    ZEL_CLASS(TSeesawWidget, TComponent)
public:
    explicit TSeesawWidget(TComponent* AOwner) : TComponent(AOwner) {}
    TSeesaw* Seesaw() const { return FSeesaw.get(); }
    static void Publish(TPublisher<TSeesawWidget>& P) {
        P.Property("Seesaw", &TSeesawWidget::Seesaw);
    }

private:
    std::unique_ptr<TSeesaw> FSeesaw = std::make_unique<TSeesaw>();
};

String Write(TComponent* Root) {
    TMemoryStream S;
    S.WriteComponent(Root);
    return String(static_cast<const char*>(S.Memory()), static_cast<size_t>(S.GetSize()));
}

TEST(LateValues, WrittenUntilTheyReadBackOrRefusedWhenSettersNeverSettle) {
    RegisterClasses({TSeesawWidget::StaticClass()});
    struct Case {
        const char* What;
        bool Fights;
    };
    for (const Case C : {Case{"setters that settle", false}, Case{"setters that never settle", true}}) {
        SCOPED_TRACE(C.What);
        TSeesaw::Fights = C.Fights;
        TSeesawWidget W(nullptr);
        W.SetName("Widget1");
        // Values no setter order gives: Weight is left out by its rule and comes last.
        W.Seesaw()->Weight = 0;
        W.Seesaw()->Tilt = 0;
        if (!C.Fights) {
            const String Layout = Write(&W);
            TStringStream In(Layout);
            std::unique_ptr<TComponent> Copy(In.ReadComponent(nullptr));
            auto* Read = dynamic_cast<TSeesawWidget*>(Copy.get());
            ASSERT_NE(Read, nullptr);
            EXPECT_EQ(Read->Seesaw()->Weight, 0);
            EXPECT_EQ(Read->Seesaw()->Tilt, 0);
            EXPECT_EQ(Write(Read), Layout);
            continue;
        }
        try {
            Write(&W);
            ADD_FAILURE() << "a layout that would read back otherwise was written";
        } catch (const EWriteError& E) {
            EXPECT_EQ(E.Message(),
                      "Cannot write TSeesaw (Seesaw): setting Tilt, Weight keeps changing its "
                      "other values");
        }
        // The object written is left as it was.
        EXPECT_EQ(W.Seesaw()->Weight, 0);
        EXPECT_EQ(W.Seesaw()->Tilt, 0);
    }
    TSeesaw::Fights = false;
    UnRegisterClasses({TSeesawWidget::StaticClass()});
}

} // namespace
