/*
 * Checks MFC runtime class records, the casts built on them, the lifetime of thrown exceptions and
 * the diagnostic macros. Three small classes form a tree: CShape sits under CObject, with CSquare
 * and CAbstractTile as siblings below it, and the class tests walk that tree through records,
 * objects and names. The exception tests catch by pointer, as MFC throws, and end with Delete,
 * which must tell a shared instance from a heap one. The tests share the class tree but no mutable
 * state.
 */
#include <afx.h>

#include <gtest/gtest.h>

#include <memory>

class CShape : public CObject {
    DECLARE_DYNCREATE(CShape)
public:
    virtual int Sides() const { return 0; }
};

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
public:
    int Sides() const override { return 4; }
};

class CAbstractTile : public CShape {
    // DECLARE_DYNAMIC gives a class record without a factory, so IsKindOf works while CreateObject
    // has nothing to call. The class is not abstract in the C++ sense: a test below builds one on
    // the stack.
    DECLARE_DYNAMIC(CAbstractTile)
};

// These macros define members of the global classes above, so they stay outside the unnamed
// namespace. The second argument must be the direct base, because the base chain is built from it.
IMPLEMENT_DYNCREATE(CShape, CObject)
IMPLEMENT_DYNCREATE(CSquare, CShape)
IMPLEMENT_DYNAMIC(CAbstractTile, CShape)

namespace {

TEST(CRuntimeClassTest, NamesSizesAndBaseChain) {
    const CRuntimeClass* square = RUNTIME_CLASS(CSquare);
    EXPECT_STREQ("CSquare", square->m_lpszClassName);
    EXPECT_EQ(static_cast<int>(sizeof(CSquare)), square->m_nObjectSize);
    EXPECT_EQ(RUNTIME_CLASS(CShape), square->GetBaseClass());
    EXPECT_EQ(RUNTIME_CLASS(CObject), square->GetBaseClass()->GetBaseClass());
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CObject)->GetBaseClass());
}

TEST(CRuntimeClassTest, IsKindOfFollowsTheChain) {
    struct Case {
        const CObject* object;
        CRuntimeClass* cls;
        BOOL expected;
    };
    CSquare square;
    CShape shape;
    CAbstractTile tile;
    // CSquare and CAbstractTile share the base CShape, so each is a CShape but neither is the
    // other. CException hangs off CObject on another branch and must not match.
    const Case cases[] = {
        {&square, RUNTIME_CLASS(CSquare), TRUE},     {&square, RUNTIME_CLASS(CShape), TRUE},
        {&square, RUNTIME_CLASS(CObject), TRUE},     {&shape, RUNTIME_CLASS(CSquare), FALSE},
        {&shape, RUNTIME_CLASS(CShape), TRUE},       {&tile, RUNTIME_CLASS(CSquare), FALSE},
        {&tile, RUNTIME_CLASS(CShape), TRUE},        {&square, RUNTIME_CLASS(CAbstractTile), FALSE},
        {&square, RUNTIME_CLASS(CException), FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.object->IsKindOf(c.cls))
            << c.object->GetRuntimeClass()->m_lpszClassName << " of " << c.cls->m_lpszClassName;
        // The record must give the same answer as the object, since IsKindOf is the same walk up
        // the chain.
        EXPECT_EQ(c.expected, c.object->GetRuntimeClass()->IsDerivedFrom(c.cls));
    }
}

TEST(CRuntimeClassTest, CreateObjectAndFromName) {
    // CreateObject returns a heap object that the caller owns. Deleting it through CObject works
    // because that destructor is virtual.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(CSquare)->CreateObject());
    ASSERT_NE(nullptr, created);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CSquare)));
    // The result 4 shows that a real CSquare was built; a plain CShape would give 0.
    EXPECT_EQ(4, static_cast<CShape*>(created.get())->Sides());
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CAbstractTile)->CreateObject());  // not DYNCREATE

    EXPECT_EQ(RUNTIME_CLASS(CSquare), CRuntimeClass::FromName("CSquare"));
    EXPECT_EQ(RUNTIME_CLASS(CShape), CRuntimeClass::FromName(L"CShape"));
    EXPECT_EQ(RUNTIME_CLASS(CObject), CRuntimeClass::FromName("CObject"));
    EXPECT_EQ(RUNTIME_CLASS(CInvalidArgException), CRuntimeClass::FromName("CInvalidArgException"));
    // The lookup needs the whole name in exact case, so an extra character or a lower-case initial
    // finds nothing.
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CSquare2"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("csquare"));
    std::unique_ptr<CObject> byName(CRuntimeClass::CreateObject(L"CShape"));
    ASSERT_NE(nullptr, byName);
    EXPECT_EQ(RUNTIME_CLASS(CShape), byName->GetRuntimeClass());
}

TEST(CRuntimeClassTest, DownCasts) {
    CSquare square;
    CShape shape;
    CObject* asObject = &square;
    EXPECT_EQ(&square, DYNAMIC_DOWNCAST(CSquare, asObject));
    EXPECT_EQ(&square, DYNAMIC_DOWNCAST(CShape, asObject));
    // The static type is CObject in both calls, so the result depends on the object's own record:
    // a CShape is no CSquare, and null stays null.
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CSquare, static_cast<CObject*>(&shape)));
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CSquare, static_cast<CObject*>(nullptr)));
    EXPECT_EQ(&square, STATIC_DOWNCAST(CSquare, asObject));
}

TEST(CExceptionTest, SharedExceptionsAreCaughtAsPointers) {
    struct Case {
        void (*thrower)();
        CRuntimeClass* cls;
        const wchar_t* message;
    };
    const Case cases[] = {
        {[] { AfxThrowInvalidArgException(); }, RUNTIME_CLASS(CInvalidArgException), L"Invalid argument."},
        {[] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException), L"Out of memory."},
        {[] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException),
         L"Unsupported operation."},
    };
    for (const Case& c : cases) {
        // The exception is a pointer, so it can be kept after the handler ends and examined
        // outside it.
        CException* caught = nullptr;
        try {
            c.thrower();
        } catch (CException* e) {
            caught = e;
        }
        ASSERT_NE(nullptr, caught);
        EXPECT_TRUE(caught->IsKindOf(c.cls));
        EXPECT_TRUE(caught->IsKindOf(RUNTIME_CLASS(CSimpleException)));
        wchar_t text[64] = L"";
        // Starting at 99 proves that the call itself stored the 0 expected below.
        UINT help = 99;
        EXPECT_TRUE(caught->GetErrorMessage(text, 64, &help));
        EXPECT_STREQ(c.message, text);
        EXPECT_EQ(0u, help);
        // Four elements hold three characters and the terminator, so "Invalid argument." becomes
        // "Inv".
        wchar_t tiny[4] = L"";
        EXPECT_TRUE(caught->GetErrorMessage(tiny, 4));
        EXPECT_EQ(3u, wcslen(tiny));  // truncated and terminated
        caught->Delete();             // a shared instance: stays alive
        // Had the first call freed the object, this one would touch freed memory.
        caught->Delete();
    }
}

TEST(CExceptionTest, AutoDeleteExceptionsDeleteThemselves) {
    try {
        throw new CInvalidArgException();
    } catch (CInvalidArgException* e) {
        // Delete frees the object only when this flag is set, so the pointer is dead after the
        // next call.
        EXPECT_TRUE(e->m_bAutoDelete);
        e->Delete();  // the sanitizer build reports a leak if this did not free it
    }
}

TEST(DiagnosticsTest, ReleaseMacrosEvaluateVerifyOnly) {
    int evaluated = 0;
    VERIFY(++evaluated);
    EXPECT_EQ(1, evaluated);
#ifndef _DEBUG
    // Without _DEBUG both macros drop their arguments and the count stays 1. A debug build would
    // evaluate them and reach 3, hence the guard.
    ASSERT(++evaluated);
    TRACE(L"%d", ++evaluated);
    EXPECT_EQ(1, evaluated);
#endif
    EXPECT_TRUE(AfxIsValidAddress(&evaluated, sizeof(evaluated)));
    EXPECT_FALSE(AfxIsValidAddress(nullptr, 4));
}

}  // namespace
