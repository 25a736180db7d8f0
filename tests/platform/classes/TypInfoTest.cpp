// Published-property tables and typed access by name.
#include "tests/platform/classes/Fixtures.h"

#include <gtest/gtest.h>

namespace {

// Publishes one integer X whose storing is decided at run time: IsXStored returns Keep.
struct TRuled : TPersistent {
    ZEL_CLASS(TRuled, TPersistent)
public:
    Integer X = 0;
    bool Keep = false;
    bool IsXStored() const { return Keep; }
    static void Publish(TPublisher<TRuled>& P) {
        // The member serves as both reader and writer, and StoredBy attaches the predicate that
        // IsStoredProp consults.
        P.Property("X", &TRuled::X, &TRuled::X).StoredBy<TRuled>(&TRuled::IsXStored);
    }
};

class TypInfoTest : public ::testing::Test {
protected:
    // Registers the test colour type before each test, so the identifier lookups in the last test
    // can find it.
    void SetUp() override { RegisterTestColors(); }
};

TEST_F(TypInfoTest, TablesInheritAndFindByNameInAnyCase) {
    TTestForm Form(nullptr);
    TTestWidget W(&Form);
    std::vector<String> Names;
    // The list puts the ancestor's properties first, so Name and Tag come before the widget's own
    // Width.
    for (PPropInfo P : GetPropList(W.ClassType())) Names.push_back(P->Name);
    ASSERT_GE(Names.size(), 3u);
    EXPECT_EQ(Names[0], "Name");   // the ancestor's first
    EXPECT_EQ(Names[1], "Tag");
    EXPECT_EQ(Names[2], "Width");
    // Lookup ignores case: "fOnT" finds Font and "tag" finds Tag.
    EXPECT_NE(GetPropInfo(&W, "fOnT"), nullptr);
    EXPECT_EQ(GetPropInfo(&W, "Nothing"), nullptr);
    EXPECT_TRUE(IsPublishedProp(&W, "tag"));
    EXPECT_TRUE(PropIsType(&W, "Shape", tkEnumeration));
    // A bool property reports tkEnumeration; its names come from TypeInfoBoolean, where 1 is
    // "True".
    EXPECT_TRUE(PropIsType(&W, "Visible", tkEnumeration));
    EXPECT_TRUE(PropIsType(&W, "Big", tkInt64));
    EXPECT_TRUE(PropIsType(&W, "Letter", tkChar));
    EXPECT_TRUE(PropIsType(&W, "OnClick", tkMethod));
    // Buddy's type info carries the widget class, against which SetObjectProp checks the object it
    // is given.
    EXPECT_EQ(GetPropInfo(&W, "Buddy")->PropType->ClassType, TTestWidget::StaticClass());
    // A class without its own Publish has exactly its parent's table.
    EXPECT_EQ(GetPropList(TFailingWidget::StaticClass()).size(), GetPropList(TTestWidget::StaticClass()).size());
}

TEST_F(TypInfoTest, TypedAccessByName) {
    TTestForm Form(nullptr);
    TTestWidget W(&Form);
    SetOrdProp(&W, "Width", 42);
    EXPECT_EQ(W.Width, 42);
    EXPECT_EQ(GetOrdProp(&W, "Width"), 42);
    // The property name ignores case, and the value must be one of the enumeration's names, so
    // "tsOval" raises.
    SetEnumProp(&W, "shape", "tsSquare");
    EXPECT_EQ(W.Shape, tsSquare);
    EXPECT_EQ(GetEnumProp(&W, "Shape"), "tsSquare");
    EXPECT_THROW(SetEnumProp(&W, "Shape", "tsOval"), EPropertyConvertError);
    // 0.5 is exact in binary, so comparing for equality is sound.
    SetFloatProp(&W, "Ratio", 0.5L);
    EXPECT_EQ(GetFloatProp(&W, "Ratio"), 0.5L);
    SetStrProp(&W, "Caption", "c");
    EXPECT_EQ(GetStrProp(&W, "Caption"), "c");
    // -(2^50) needs more than 32 bits, so this goes through the 64-bit path.
    SetInt64Prop(&W, "Big", -(Int64(1) << 50));
    EXPECT_EQ(W.Big, -(Int64(1) << 50));
    EXPECT_EQ(GetObjectProp(&W, "Font"), W.Font());
    TTestWidget Other(&Form);
    SetObjectProp(&W, "Buddy", &Other);
    EXPECT_EQ(W.Buddy(), &Other);
    EXPECT_THROW(SetObjectProp(&W, "Buddy", &Form), EPropertyConvertError);   // wrong class
    EXPECT_THROW(SetObjectProp(&W, "Items", nullptr), EPropertyConvertError);  // read-only
    // Caption is a string, so ordinal access raises a conversion error instead of reading it.
    EXPECT_THROW(GetOrdProp(&W, "Caption"), EPropertyConvertError);
    try {
        GetOrdProp(&W, "Colour");
        ADD_FAILURE();
    } catch (const EPropertyError& E) {
        EXPECT_EQ(E.Message(), "Unknown property: Colour");
    }

    TTestFont* F = W.Font();
    // Brackets and spaces are accepted on input; output is comma-separated without spaces, with
    // brackets only when asked for.
    SetSetProp(F, "Style", "[tstItalic, tstStrikeOut]");
    EXPECT_EQ(F->Style, (TTestStyles{tstItalic, tstStrikeOut}));
    EXPECT_EQ(GetSetProp(F, "Style"), "tstItalic,tstStrikeOut");
    EXPECT_EQ(GetSetProp(F, "Style", true), "[tstItalic,tstStrikeOut]");
    SetSetProp(F, "Style", "");
    EXPECT_TRUE(F->Style.Empty());
    // "tstNone" is no element name, so it raises.
    EXPECT_THROW(SetSetProp(F, "Style", "tstNone"), EPropertyConvertError);
    // Changes counts calls of the setter, so 1 proves the write did not go straight to the field.
    SetOrdProp(F, "Size", 14);   // through the setter
    EXPECT_EQ(F->Changes, 1);
}

TEST_F(TypInfoTest, MethodsByName) {
    TTestForm Form(nullptr);
    TTestWidget W(&Form);
    // The method name ignores case: "widgetCLICK" finds WidgetClick, and MethodName gives back the
    // declared spelling.
    SetMethodProp(&W, "OnClick", &Form, "widgetCLICK");
    W.OnClick(&W);
    EXPECT_EQ(Form.Clicks, std::vector<TObject*>{&W});
    EXPECT_EQ(MethodName(&Form, GetMethodProp(&W, "OnClick")), "WidgetClick");
    EXPECT_THROW(SetMethodProp(&W, "OnClick", &Form, "Missing"), EMethodNotFound);
    // A method that exists but does not fit the event raises a conversion error rather than
    // EMethodNotFound.
    EXPECT_THROW(SetMethodProp(&W, "OnClick", &Form, "WrongSignature"), EPropertyConvertError);
    // An empty TMethod clears the event.
    SetMethodProp(&W, "OnClick", TMethod{});
    EXPECT_FALSE(W.OnClick.Assigned());
    EXPECT_NE(FindPublishedMethod(TTestForm::StaticClass(), "OtherClick"), nullptr);
    // Published methods are found only from the given class, so TComponent does not see the
    // form's.
    EXPECT_EQ(FindPublishedMethod(TComponent::StaticClass(), "OtherClick"), nullptr);
}

TEST_F(TypInfoTest, StoredRulesAndDefaults) {
    TTestForm Form(nullptr);
    TTestWidget W(&Form);
    PPropInfo Name = GetPropInfo(&W, "Name");
    EXPECT_FALSE(IsStoredProp(&W, Name));
    PPropInfo Vis = GetPropInfo(&W, "Visible");
    // Visible starts at its default, so the check holds until it is set to false.
    EXPECT_TRUE(IsDefaultPropValue(&W, Vis));
    W.Visible = false;
    EXPECT_FALSE(IsDefaultPropValue(&W, Vis));
    EXPECT_FALSE(IsDefaultPropValue(&W, GetPropInfo(&W, "Width")));   // no default: always stored

    TRuled R;
    PPropInfo X = GetPropInfo(&R, "X");
    // Keep is false, so IsXStored rejects storing X.
    EXPECT_FALSE(IsStoredProp(&R, X));
    R.Keep = true;
    EXPECT_TRUE(IsStoredProp(&R, X));
}

TEST_F(TypInfoTest, EnumerationNamesAndIntegerConstants) {
    PTypeInfo T = TypeInfoOf<TTestShape>();
    EXPECT_EQ(T->Name, "TTestShape");
    EXPECT_EQ(GetEnumName(T, 2), "tsTriangle");
    // Indices outside 0..2, such as 3 and -1, give an empty name.
    EXPECT_EQ(GetEnumName(T, 3), "");
    EXPECT_EQ(GetEnumName(T, -1), "");
    // Name lookup ignores case, and an unknown name gives -1.
    EXPECT_EQ(GetEnumValue(T, "TSCIRCLE"), 0);
    EXPECT_EQ(GetEnumValue(T, "tsOval"), -1);
    EXPECT_EQ(GetEnumName(TypeInfoBoolean(), 1), "True");
    // The set type's CompType points at its element enumeration.
    EXPECT_EQ(TypeInfoOf<TTestStyles>()->CompType, TypeInfoOf<TTestStyle>());

    Integer V = 0;
    String S;
    ASSERT_TRUE(FindIdentToInt(TypeInfoTestColor()));
    // The identifier lookup ignores case, so "CLLIME" matches.
    EXPECT_TRUE(FindIdentToInt(TypeInfoTestColor())("CLLIME", V));
    EXPECT_EQ(V, 0x00FF00);
    EXPECT_TRUE(FindIntToIdent(TypeInfoTestColor())(0xFF0000, S));
    EXPECT_EQ(S, "clBlue");
    // A value with no name makes the lookup return false.
    EXPECT_FALSE(FindIntToIdent(TypeInfoTestColor())(0x123456, S));
    // A plain Integer has no identifier map, so the lookup is empty.
    EXPECT_FALSE(FindIdentToInt(TypeInfoInteger()));
    // The type name is matched regardless of case.
    EXPECT_EQ(NamedIntegerTypeInfo("ttestcolor"), TypeInfoTestColor());
}

} // namespace
