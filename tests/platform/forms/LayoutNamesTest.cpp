// What the windowing layer tells the name indexes of the layouts: a window's index, once asked,
// holds exactly what the window's layout writes, whatever the controls and windows made by code
// after it do. Windows are read from their layouts into windows of the Application, as the
// program opens them; every layout written is read back and compared.
#include "FormsTestUtil.h"
#include "platform/classes/WindowNames.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "tests/chart/LayoutText.h"

#include <memory>
#include <vector>

namespace {

bool Contains(const String& Text, const String& Part) {
    return Text.find(Part) != String::npos;
}

class LayoutNames : public FormsTest {
protected:
    void TearDown() override {
        while (!Windows.empty()) {
            delete Windows.back();
            Windows.pop_back();
        }
        FormsTest::TearDown();
    }

    // A window of the Application read from Text; the test frees it.
    TForm* Open(const String& Text) {
        auto* F = new TForm(Application);
        Windows.push_back(F);
        ReadLayoutInto(F, Text);
        return F;
    }

    std::vector<TForm*> Windows;
};

// Form1 is opened from its layout and a name of it is asked; then a panel that Form1 owns, made
// by code, is placed for the first time, on Form1 itself or on Form2. On Form2 no layout writes
// it (Form1 writes its controls only where it writes their parent): Form1's index no longer
// finds it, and a layout naming "Form1.Panel9" read while Form1 is open links nothing. On Form1
// it is Form1's. Form1 written reads back to the same text.
TEST_F(LayoutNames, ControlPlacedForTheFirstTimeLeavesOrStaysInItsOwnersLayout) {
    for (const bool OnOtherWindow : {true, false}) {
        SCOPED_TRACE(OnOtherWindow ? "placed on Form2" : "placed on Form1");
        TForm* W1 = Open("object Form1: TForm\n"
                         "  object Label1: TLabel\n"
                         "  end\n"
                         "end\n");
        TForm* W2 = Open("object Form2: TForm\nend\n");
        ASSERT_NE(FindInWindow(W1, "Label1"), nullptr);
        auto* Panel = new TPanel(W1);
        Panel->SetName("Panel9");

        Panel->SetParent(OnOtherWindow ? W2 : W1);
        EXPECT_EQ(FindInWindow(W1, "Panel9"), OnOtherWindow ? nullptr : Panel);
        EXPECT_EQ(WindowNamesOf(W1).Holds(Panel), !OnOtherWindow);
        String Text;
        ASSERT_NO_THROW(Text = WriteLayoutText(W1));
        EXPECT_EQ(Contains(Text, "object Panel9"), !OnOtherWindow) << Text;
        EXPECT_EQ(OpensAgain(W1), "");

        TForm* W3 = Open("object Form3: TForm\n"
                         "  object Label1: TLabel\n"
                         "    FocusControl = Form1.Panel9\n"
                         "  end\n"
                         "end\n");
        auto* Label = dynamic_cast<TLabel*>(W3->FindComponent("Label1"));
        ASSERT_NE(Label, nullptr);
        EXPECT_EQ(Label->GetFocusControl(), OnOtherWindow ? nullptr : Panel);
        while (!Windows.empty()) {
            delete Windows.back();
            Windows.pop_back();
        }
    }
}

// Form0 is opened from its layout and a name of it is asked; then a window Form1 that Form0
// owns is made by code, with a panel that Form0's label points at. Form1 is a layout of its
// own from the moment it is made: Form0's index does not hold it, Form0's layout does not write
// it and names the panel "Form1.Panel1". Form0 and Form1 read again (Form1 into a window of the
// new Form0) link the label to the panel again and write the same texts.
TEST_F(LayoutNames, WindowMadeForAWindowIsALayoutOfItsOwn) {
    TForm* W0 = Open("object Form0: TForm\n"
                     "  object Label1: TLabel\n"
                     "  end\n"
                     "end\n");
    ASSERT_NE(FindInWindow(W0, "Label1"), nullptr);
    auto* W1 = new TForm(W0);
    W1->SetName("Form1");
    auto* Panel = new TPanel(W1);
    Panel->SetName("Panel1");
    Panel->SetParent(W1);
    dynamic_cast<TLabel*>(W0->FindComponent("Label1"))->SetFocusControl(Panel);
    EXPECT_FALSE(WindowNamesOf(W0).Holds(W1));
    EXPECT_EQ(FindInWindow(W0, "Form1"), nullptr);

    String Text0, Text1;
    ASSERT_NO_THROW(Text0 = WriteLayoutText(W0));
    EXPECT_FALSE(Contains(Text0, "object Form1")) << Text0;
    EXPECT_TRUE(Contains(Text0, "FocusControl = Form1.Panel1")) << Text0;
    ASSERT_NO_THROW(Text1 = WriteLayoutText(W1));
    delete W0;
    Windows.clear();

    TForm* Read0 = Open(Text0);
    auto* Read1 = new TForm(Read0);
    ReadLayoutInto(Read1, Text1);
    auto* Label = dynamic_cast<TLabel*>(Read0->FindComponent("Label1"));
    ASSERT_NE(Label, nullptr);
    EXPECT_EQ(Label->GetFocusControl(), Read1->FindComponent("Panel1"));
    EXPECT_EQ(WriteLayoutText(Read0), Text0);
    EXPECT_EQ(WriteLayoutText(Read1), Text1);
}

} // namespace
