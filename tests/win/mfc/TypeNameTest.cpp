/*
 * Checks the text AfxGetTypeName and AfxGetTypeNameW return for a std::type_info, using empty
 * probe types whose only role is the shape of their names. A table test covers the spelling of
 * classes, templates, nested scopes and built-in types. The other tests cover pointer identity
 * across repeated calls, the dynamic type of a polymorphic object, and concurrent lookups from
 * several threads.
 */
#include <afx.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

// Declared outside the unnamed namespace, because membership there would show up in the expected
// text, as it does for CHidden.
class CIIProbe {};

class CProbeWnd {
public:
    class CMapItem {};
    template <class T>
    class CNested {};
};

template <class T>
class CProbeCounterT {};
class CProbeCounter {};
template <class T>
class CProbeTimerWindow {
public:
    // Not a template itself, so the argument list lands mid-name, before "::CInner".
    class CInner {};
};
template <class A, class B>
class CProbePair {};
template <int N>
class CProbeSized {};
struct SProbe {};

namespace probe {
class CSpaced {};
namespace inner {
template <class T>
class CDeep {};
}  // namespace inner
}  // namespace probe

namespace {
class CHidden {};
}  // namespace

namespace {

struct NameCase {
    // Points at the object typeid yields, which lives until the program ends, so the table may
    // keep its address.
    const std::type_info* type;
    const char* expected;
};

// Pointer suffix by target width: with 8-byte pointers CIIProbe* reads "class CIIProbe * __ptr64",
// otherwise "class CIIProbe *".
const char* const kPtr = sizeof(void*) == 8 ? " * __ptr64" : " *";

TEST(AfxGetTypeNameTest, SpellsNamesAsTheWindowsCompiler) {
    const NameCase cases[] = {
        {&typeid(CIIProbe), "class CIIProbe"},
        {&typeid(CProbeWnd::CMapItem), "class CProbeWnd::CMapItem"},
        {&typeid(CProbeTimerWindow<CProbeCounterT<CProbeCounter>>),
         "class CProbeTimerWindow<class CProbeCounterT<class CProbeCounter> >"},
        {&typeid(CProbeTimerWindow<CProbeCounterT<CProbeCounter>>::CInner),
         "class CProbeTimerWindow<class CProbeCounterT<class CProbeCounter> >::CInner"},
        {&typeid(CProbePair<int, CIIProbe>), "class CProbePair<int,class CIIProbe>"},
        {&typeid(CProbePair<CProbeCounterT<int>, unsigned int>),
         "class CProbePair<class CProbeCounterT<int>,unsigned int>"},
        {&typeid(CProbePair<long long, unsigned long long>), "class CProbePair<__int64,unsigned __int64>"},
        {&typeid(CProbeWnd::CNested<CProbeWnd::CMapItem>),
         "class CProbeWnd::CNested<class CProbeWnd::CMapItem>"},
        {&typeid(CProbeSized<12>), "class CProbeSized<12>"},
        {&typeid(probe::CSpaced), "class probe::CSpaced"},
        {&typeid(probe::inner::CDeep<probe::CSpaced>), "class probe::inner::CDeep<class probe::CSpaced>"},
        {&typeid(CHidden), "class `anonymous namespace'::CHidden"},
        {&typeid(SProbe), "class SProbe"},
        {&typeid(int), "int"},
        {&typeid(unsigned int), "unsigned int"},
        {&typeid(unsigned char), "unsigned char"},
        {&typeid(short), "short"},
        {&typeid(bool), "bool"},
        {&typeid(double), "double"},
        {&typeid(wchar_t), "wchar_t"},
        {&typeid(long long), "__int64"},
    };
    for (const NameCase& c : cases) EXPECT_STREQ(c.expected, AfxGetTypeName(*c.type));
    EXPECT_EQ(std::string("class CIIProbe") + kPtr, AfxGetTypeName(typeid(CIIProbe*)));
    // The const follows the class name it qualifies, and the closing bracket comes straight after
    // the pointer suffix, without a space.
    EXPECT_EQ(std::string("class CProbeCounterT<class CIIProbe const") + kPtr + ">",
              AfxGetTypeName(typeid(CProbeCounterT<const CIIProbe*>)));
}

TEST(AfxGetTypeNameTest, WideFormAndStablePointers) {
    LPCSTR first = AfxGetTypeName(typeid(CProbeWnd::CMapItem));
    // EXPECT_EQ on two LPCSTR values compares addresses, not characters, so an equal string in a
    // new buffer would fail.
    EXPECT_EQ(first, AfxGetTypeName(typeid(CProbeWnd::CMapItem)));
    LPCWSTR wide = AfxGetTypeNameW(typeid(CProbeWnd::CMapItem));
    EXPECT_STREQ(L"class CProbeWnd::CMapItem", wide);
    EXPECT_EQ(wide, AfxGetTypeNameW(typeid(CProbeWnd::CMapItem)));
    // Other types added later do not move earlier entries.
    for (int i = 0; i < 3; ++i) AfxGetTypeName(typeid(CProbeSized<3>));
    EXPECT_EQ(first, AfxGetTypeName(typeid(CProbeWnd::CMapItem)));
    const CIIProbe probe;
    // typeid ignores top-level const, so the const object gives the plain class name.
    EXPECT_STREQ("class CIIProbe", AfxGetTypeName(typeid(probe)));
}

class CPolyBase {
public:
    // A virtual member makes the class polymorphic; without one, typeid(base) would report the
    // static type CPolyBase.
    virtual ~CPolyBase() = default;
};
class CPolyDerived : public CPolyBase {};

TEST(AfxGetTypeNameTest, MostDerivedTypeOfAPolymorphicObject) {
    CPolyDerived derived;
    const CPolyBase& base = derived;
    EXPECT_STREQ("class `anonymous namespace'::CPolyDerived", AfxGetTypeName(typeid(base)));
}

TEST(AfxGetTypeNameTest, ThreadsShareOneEntryPerType) {
    std::vector<std::thread> threads;
    // Sized before any thread starts, so each thread writes its own element and the vector never
    // reallocates meanwhile.
    std::vector<LPCSTR> results(8);
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back(
            [&results, i] { results[i] = AfxGetTypeName(typeid(CProbePair<CIIProbe, short>)); });
    // Joining first makes every result visible to the comparisons below.
    for (std::thread& thread : threads) thread.join();
    for (LPCSTR result : results) EXPECT_EQ(results[0], result);
    EXPECT_STREQ("class CProbePair<class CIIProbe,short>", results[0]);
}

}  // namespace
