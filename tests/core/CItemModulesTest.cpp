// The module registry of an item, the factory statics of module classes, the
// dispatch loop over hook modules and the deliveries that collect answers.
#include "support/ItemTestSupport.h"

#include "core/CItemsAttachModule.h"
#include "core/CItemsPendingChange.h"
#include "core/CItemsTypeName.h"

#include <optional>
#include <string>

// Outside the unnamed namespace: module names come from the run-time type names.
class CIIProbeHook : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIProbeHook)
public:
    // Constructing a module with its item is what registers it; the tests make no separate call to
    // add one.
    explicit CIIProbeHook(CItem* item) : CItemHookModule(item) {}
};

class CIIProbeAttach : public CItemsAttachModule {
    ITEMS_ATTACH_MODULE_STATICS(CIIProbeAttach)
public:
    explicit CIIProbeAttach(CItem* item) : CItemsAttachModule(item) {}
};

// Derived from a module class without statics of its own: a module of its
// own type, not a CIIProbeHook. Its base constructor looks the item's modules
// up while the module is still a CIIProbeHookBase under construction.
class CIIProbeHookBase : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIProbeHookBase)
public:
    // The lookup in the body can find this module because the CItemHookModule constructor, which
    // has finished by then, has already registered it. The result is kept in a field, as the
    // answer changes once a derived object is complete.
    explicit CIIProbeHookBase(CItem* item) : CItemHookModule(item) {
        m_foundAsBase = GetModule(item) == this;
    }
    bool m_foundAsBase = false;
};
// The statics it inherits still look for CIIProbeHookBase, so the tests find this type through
// FindHookModule with the type given explicitly.
class CIIProbeHookDerived : public CIIProbeHookBase {
public:
    explicit CIIProbeHookDerived(CItem* item) : CIIProbeHookBase(item) {}
};

// Changes over time that say where the item is heading, as a hook and as an
// attach module; a null answer leaves the say to the next module.
template <class MODULE>
class CProbePendingChange : public CItemsPendingChangeModule<MODULE> {
public:
    explicit CProbePendingChange(CItem* item) : CItemsPendingChangeModule<MODULE>(item) {}
    // Returning false means no say and leaves rect untouched, so the search goes on to the next
    // module and in the end to the item's own rectangle.
    bool GetRectResult(CRect& rect) const override {
        if (!m_rect) return false;
        rect = *m_rect;
        return true;
    }
    bool GetVisibleResult(bool& visible) const override {
        if (!m_visible) return false;
        visible = *m_visible;
        return true;
    }
    void OnSetRectFromOutside() override { ++m_toldSetRect; }

    std::optional<CRect> m_rect;
    // Three states are needed: empty gives no answer, while false is an answer of its own, namely
    // that the item is going to be hidden.
    std::optional<bool> m_visible;
    int m_toldSetRect = 0;
};
using CProbePendingHook = CProbePendingChange<CItemHookModule>;
using CProbePendingAttach = CProbePendingChange<CItemsAttachModule>;

namespace {

// Answers the collecting events with fixed values.
class CAnsweringModule : public CRecordingModule {
public:
    explicit CAnsweringModule(CItem* item) : CRecordingModule(item) {}
    HICON OnGetMouseCursor() override {
        Record("OnGetMouseCursor");
        return m_cursor;
    }
    bool OnKeyDown(UINT, UINT, UINT) override {
        Record("OnKeyDown");
        return m_answer;
    }
    bool OnChildKeyDownNotify(UINT, UINT, UINT) override {
        Record("OnChildKeyDownNotify");
        return m_answer;
    }
    // Writes the text only together with a true answer, so a module that declines cannot spoil the
    // caller's string.
    bool OnGetItemStateText(CString& text) override {
        Record("OnGetItemStateText");
        if (m_answer) text = m_text;
        return m_answer;
    }

    // Null stands for no answer here, unlike the other events, which answer through m_answer.
    HICON m_cursor = nullptr;
    bool m_answer = false;
    CString m_text;
};

// The item takes the module over through the constructor and deletes it when it goes, so the
// returned pointer is for setting answers and must not outlive the item.
CAnsweringModule* AttachAnswering(CItem* item, const std::string& tag, CEventLog* log) {
    auto* module = new CAnsweringModule(item);
    module->m_tag = tag;
    module->m_log = log;
    return module;
}

// Gives distinct values that are not null, such as 0x1001 for 1. They are no real handles and may
// only be compared, never passed to a system call.
HICON FakeCursor(int n) {
    return reinterpret_cast<HICON>(static_cast<UINT_PTR>(0x1000 + n));
}

// Lists the tags in array order, oldest first, which is the reverse of the order in which modules
// hear an event. Each hook module on the item must be a CRecordingModule, since the result of the
// cast is used without a check.
std::vector<std::string> Tags(const CItem& item) {
    CTypedPtrArray<CPtrArray, CItemHookModule*> modules;
    item.GetHookModuleAll(&modules);
    std::vector<std::string> tags;
    for (INT_PTR i = 0; i < modules.GetSize(); ++i)
        tags.push_back(dynamic_cast<CRecordingModule*>(modules[i])->m_tag);
    return tags;
}

using ModuleRegistryTest = ItemWindowTest;

TEST_F(ModuleRegistryTest, NewestModuleHearsFirstAndReorderingMovesAModule) {
    CEventLog log;
    CItem item;
    CRecordingModule* m1 = CRecordingModule::Attach(&item, "M1", &log);
    CRecordingModule::Attach(&item, "M2", &log);
    CRecordingModule::Attach(&item, "M3", &log);

    // The steps build on each other. The array starts as M1, M2, M3 and is heard from its end;
    // OrderToFirst makes it M2, M3, M1, so M1 hears first, and OrderToLast brings M1 back to the
    // front, so it hears last.
    const struct {
        const char* step;
        std::function<void()> reorder;
        std::vector<std::string> order;
    } steps[] = {
        {"as created", [] {}, {"M3:OnShowItem", "M2:OnShowItem", "M1:OnShowItem"}},
        {"M1 first", [&] { m1->OrderToFirst(); }, {"M1:OnShowItem", "M3:OnShowItem", "M2:OnShowItem"}},
        {"M1 last", [&] { m1->OrderToLast(); }, {"M3:OnShowItem", "M2:OnShowItem", "M1:OnShowItem"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.reorder();
        log.clear();
        item.CItem::OnShowItem();
        EXPECT_EQ(log, step.order);
    }
}

TEST_F(ModuleRegistryTest, ReorderingAModuleOfAnotherItemDoesNothing) {
    CEventLog log;
    CItem item, other;
    CRecordingModule::Attach(&item, "M1", &log);
    CRecordingModule::Attach(&item, "M2", &log);
    // The only module of its item, so neither move can change that item's order, and the list of
    // the item next to it must stay M1, M2 as well.
    CRecordingModule* foreign = CRecordingModule::Attach(&other, "F", &log);
    foreign->OrderToLast();
    foreign->OrderToFirst();
    EXPECT_EQ(Tags(item), (std::vector<std::string>{"M1", "M2"}));
    EXPECT_EQ(Tags(other), (std::vector<std::string>{"F"}));
}

// The first modules live in the item itself and more on the heap: every
// change keeps the order, for each count around the point where they move
// and for a change at each place, checked against a plain vector.
TEST_F(ModuleRegistryTest, ChangesKeepTheOrderWhereverTheModulesAreHeld) {
    enum EChange { DELETE_ONE, TO_FIRST, TO_LAST };
    // One to nine modules give 45 places, and with three changes at each place 135 combinations,
    // each on a fresh item.
    for (int count = 1; count <= 9; ++count) {
        for (int at = 0; at < count; ++at) {
            for (EChange change : {DELETE_ONE, TO_FIRST, TO_LAST}) {
                SCOPED_TRACE(testing::Message() << count << " modules, change " << change << " at " << at);
                CEventLog log;
                CItem item;
                std::vector<CRecordingModule*> modules;
                std::vector<std::string> expected;
                for (int n = 0; n < count; ++n) {
                    expected.push_back("M" + std::to_string(n));
                    modules.push_back(CRecordingModule::Attach(&item, expected.back(), &log));
                }
                const std::string tag = expected[static_cast<size_t>(at)];
                // Takes the module out of the model first; a move then puts it back at one end.
                // With three modules and at = 1 this leaves M0, M2. TO_FIRST makes it M0, M2, M1,
                // TO_LAST makes it M1, M0, M2, and DELETE_ONE leaves it as it is.
                expected.erase(expected.begin() + at);
                if (change == DELETE_ONE) delete modules[static_cast<size_t>(at)];
                if (change == TO_FIRST) {  // the end of the array hears first
                    modules[static_cast<size_t>(at)]->OrderToFirst();
                    expected.push_back(tag);
                }
                if (change == TO_LAST) {
                    modules[static_cast<size_t>(at)]->OrderToLast();
                    expected.insert(expected.begin(), tag);
                }
                EXPECT_EQ(Tags(item), expected);
                // Emptied from the oldest on, through every count down to none.
                while (!expected.empty()) {
                    // Fetched anew in each round, because the modules vector still has the
                    // creation order and may hold a pointer that was deleted above. Entry 0 is the
                    // front of the array and matches the front of expected.
                    CTypedPtrArray<CPtrArray, CItemHookModule*> held;
                    item.GetHookModuleAll(&held);
                    delete dynamic_cast<CRecordingModule*>(held[0]);
                    expected.erase(expected.begin());
                    EXPECT_EQ(Tags(item), expected);
                }
            }
        }
    }
}

TEST_F(ModuleRegistryTest, FactoryStaticsFindCreateAndName) {
    CItem item;
    // The module name is the run-time type name with its "class " prefix, and lookups by name need
    // it in that form. GetClassNameW gives the name without the prefix.
    EXPECT_STREQ(CIIProbeHook::GetModuleName(), "class CIIProbeHook");
    EXPECT_EQ(CIIProbeHook::GetClassNameW(), CString(L"CIIProbeHook"));
    EXPECT_EQ(&CIIProbeHook::GetClassNameW(), &CIIProbeHook::GetClassNameW());  // made once
    EXPECT_EQ(CIIProbeAttach::GetClassNameW(), CString(L"CIIProbeAttach"));

    // An item without such a module and a null item both give null, and the creating statics build
    // nothing for a null item.
    EXPECT_EQ(CIIProbeHook::GetModule(&item), nullptr);
    EXPECT_EQ(CIIProbeHook::GetModule(nullptr), nullptr);
    EXPECT_EQ(CIIProbeHook::CreateModule(nullptr), nullptr);
    EXPECT_EQ(CIIProbeHook::CreateModuleR(nullptr), nullptr);
    EXPECT_EQ(CIIProbeAttach::CreateModule(nullptr), nullptr);

    CIIProbeHook* first = CIIProbeHook::CreateModule(&item);
    // CreateModule and CreateModule_ return the module that is already there, while CreateModuleR
    // adds a second one of the same type. From then on a lookup finds the newer one and the first
    // is hidden behind it, though still attached.
    EXPECT_EQ(CIIProbeHook::CreateModule(&item), first);
    EXPECT_EQ(CIIProbeHook::CreateModule_(&item), first);
    CIIProbeHook* second = CIIProbeHook::CreateModuleR(&item);
    EXPECT_NE(second, first);
    EXPECT_EQ(CIIProbeHook::GetModule(&item), second);  // the newest is found first
    EXPECT_EQ(item.GetHookModule("class CIIProbeHook"), second);
    EXPECT_EQ(first->GetItem(), &item);

    CIIProbeAttach* attach = CIIProbeAttach::CreateModule(&item);
    EXPECT_EQ(CIIProbeAttach::CreateModule(&item), attach);
    EXPECT_EQ(item.GetAttachModule("class CIIProbeAttach"), attach);
    // Hook and attach modules are looked up separately, so the right name asked of the wrong kind
    // finds nothing.
    EXPECT_EQ(item.GetAttachModule("class CIIProbeHook"), nullptr);
    EXPECT_EQ(item.GetHookModule("class CIIProbeAttach"), nullptr);
    EXPECT_EQ(item.GetHookModule("CIIProbeHook"), nullptr);  // names carry "class "
}

TEST_F(ModuleRegistryTest, DeletingByNameAndAll) {
    CItem item;
    CIIProbeHook::CreateModuleR(&item);
    CIIProbeHook* newer = CIIProbeHook::CreateModuleR(&item);
    CIIProbeAttach::CreateModule(&item);

    // One call deletes one module, so of the two hooks with this name the older one stays.
    EXPECT_TRUE(item.DeleteHookModule(CIIProbeHook::GetModuleName()));
    CTypedPtrArray<CPtrArray, CItemHookModule*> hooks;
    item.GetHookModuleAll(&hooks);
    ASSERT_EQ(hooks.GetSize(), 1);
    // newer was deleted by the call above, so only its address is compared and it is not
    // dereferenced.
    EXPECT_NE(hooks[0], newer);  // the newest went first
    EXPECT_FALSE(item.DeleteAttachModule(CIIProbeHook::GetModuleName()));
    EXPECT_TRUE(item.DeleteAttachModule(CIIProbeAttach::GetModuleName()));
    // False, because the only attach module of that name went with the call before.
    EXPECT_FALSE(item.DeleteAttachModule(CIIProbeAttach::GetModuleName()));

    CIIProbeHook::CreateModuleR(&item);
    CIIProbeAttach::CreateModule(&item);
    item.DeleteHookModuleAll();
    item.DeleteAttachModuleAll();
    // The array still holds the one entry from the earlier call, so a size of 0 also shows that
    // GetHookModuleAll replaces the contents and does not append to them.
    item.GetHookModuleAll(&hooks);
    CTypedPtrArray<CPtrArray, CItemsAttachModule*> attaches;
    item.GetAttachModuleAll(&attaches);
    EXPECT_EQ(hooks.GetSize(), 0);
    EXPECT_EQ(attaches.GetSize(), 0);
}

TEST_F(ModuleRegistryTest, ModulesStayThroughDestroyAndGoWithTheItem) {
    CEventLog log;
    auto* item = new CItem;
    CRecordingModule::Attach(item, "M1", &log);
    CIIProbeAttach::CreateModule(item);
    CreateChildren(m_base, {item});
    item->Destroy();
    EXPECT_NE(CRecordingModule::GetModule(item), nullptr);
    EXPECT_NE(CIIProbeAttach::GetModule(item), nullptr);
    // The same item can be created again after Destroy, with its modules still attached.
    EXPECT_TRUE(item->Create(&m_base));
    log.clear();
    delete item;  // destroys, then deletes the attach and the hook modules
    // The modules are still there while the item is being destroyed, so M1 hears the OnDestroy
    // before it is deleted. The log was cleared after the second Create, so the earlier Destroy
    // does not count here.
    EXPECT_EQ(log, (std::vector<std::string>{"M1:OnDestroy"}));
}

TEST_F(ModuleRegistryTest, LookupsFindTheExactRunTimeTypeAlsoDuringConstruction) {
    CItem item;
    auto* derived = new CIIProbeHookDerived(&item);
    EXPECT_TRUE(derived->m_foundAsBase);  // a CIIProbeHookBase while its constructor ran
    // Once the derived constructor has run, the run-time type is CIIProbeHookDerived, so the
    // lookup that succeeded during construction finds nothing now.
    EXPECT_EQ(CIIProbeHookBase::GetModule(&item), nullptr);
    EXPECT_EQ(item.FindHookModule<CIIProbeHookDerived>(), derived);
    EXPECT_STREQ(derived->GetRunTimeTypeName(), "class CIIProbeHookDerived");
    EXPECT_EQ(derived->GetRunTimeTypeName(),
              CItemsTypeName::Of(typeid(CIIProbeHookDerived)));  // one pointer per type
    // By name: the canonical pointer and any copy of its characters.
    const std::string copy = CItemsTypeName::Of<CIIProbeHookDerived>();
    // The copy has the same characters at another address, so comparing pointers alone would not
    // find the module.
    EXPECT_EQ(item.GetHookModule(copy.c_str()), derived);
    EXPECT_EQ(item.GetHookModule(CIIProbeHookBase::GetModuleName()), nullptr);
    // The derived module does not count as a CIIProbeHookBase, so CreateModule makes a new one and
    // does not return the existing object.
    auto* base = CIIProbeHookBase::CreateModule(&item);
    EXPECT_NE(base, derived);
    EXPECT_EQ(item.FindHookModule<CIIProbeHookDerived>(), derived);
}

TEST_F(ModuleRegistryTest, PendingChangesAnswerForTheItemHooksFirst) {
    CItem item;
    CreateChildren(m_base, {&item});
    item.SetRect(CRect(0, 0, 10, 10));
    CRecordingModule::Attach(&item, "M", nullptr);  // among them, with no say
    auto* attach = new CProbePendingAttach(&item);
    auto* hook = new CProbePendingHook(&item);
    EXPECT_EQ(item.GetRectResult(), CRect(0, 0, 10, 10));
    EXPECT_TRUE(item.IsVisibleRegard());

    // The hook has no say yet, so the question passes it and the attach module answers for both
    // the rectangle and the visibility.
    attach->m_rect = CRect(5, 5, 15, 15);
    attach->m_visible = false;
    EXPECT_EQ(item.GetRectResult(), CRect(5, 5, 15, 15));
    EXPECT_FALSE(item.IsVisibleRegard());
    // Now both have an answer and the hook's wins, because hook modules are asked before attach
    // modules.
    hook->m_rect = CRect(1, 1, 2, 2);
    hook->m_visible = true;
    EXPECT_EQ(item.GetRectResult(), CRect(1, 1, 2, 2));
    EXPECT_TRUE(item.IsVisibleRegard());

    item.SetRect(CRect(0, 0, 20, 20));
    // Being told is not a question that stops at the first answer, so both modules hear of the
    // change. The count is 1 because the first SetRect came before the modules existed.
    EXPECT_EQ(hook->m_toldSetRect, 1);
    EXPECT_EQ(attach->m_toldSetRect, 1);
    delete hook;
    // With the hook gone its answer goes too, and the attach module's rectangle counts again, not
    // the one of 20 by 20 set on the item in between.
    EXPECT_EQ(item.GetRectResult(), CRect(5, 5, 15, 15));
}

TEST_F(ModuleRegistryTest, ModuleOfAnItemThatIsNotCreatedHasNoWindow) {
    CItem item;
    CIIProbeHook* module = CIIProbeHook::CreateModule(&item);
    // The module gets its window through the item, so there is none before the item is created.
    // The same module reports the window afterwards without being attached anew.
    EXPECT_EQ(module->GetItemsWnd(), nullptr);
    CreateChildren(m_base, {&item});
    EXPECT_EQ(module->GetItemsWnd(), &m_wnd);
    EXPECT_TRUE(module->IsSingleton());
}

// ---- the dispatch loop -------------------------------------------------------------

struct CDispatchChange {
    // Also used as the name of the test instance, so it must be unique and made of letters, digits
    // and underscores only, as GoogleTest demands.
    const char* name;
    // Run by the module tagged `by` during the pass; the modules are M1..M4,
    // registered in that order, so the pass runs M4, M3, M2, M1.
    std::string by;
    // modules holds M1 to M4 at the indexes 0 to 3, so modules[3] is the one that hears first.
    std::function<void(CItem& item, std::vector<CRecordingModule*>& modules, CEventLog& log)> change;
    std::vector<std::string> heard;  // who heard OnShowItem, in order
};

class DispatchLoopTest : public ItemWindowTest, public ::testing::WithParamInterface<CDispatchChange> {};

TEST_P(DispatchLoopTest, CallsEachModulePresentAtTheStartAtMostOnceInOrder) {
    const CDispatchChange& c = GetParam();
    CEventLog log;
    CItem item;
    std::vector<CRecordingModule*> modules;
    for (const char* tag : {"M1", "M2", "M3", "M4"})
        modules.push_back(CRecordingModule::Attach(&item, tag, &log));
    CreateChildren(m_base, {&item});
    // Turns the tag into an index: "M3" gives 3, less one is 2.
    const int by = std::stoi(c.by.substr(1)) - 1;
    bool done = false;
    // Set after the item was created, so events from its creation cannot trigger the change. done
    // is set before the change runs, because the change may delete the very module that holds this
    // action, and nothing may be read from the captures after that.
    modules[by]->m_action = [&](const std::string& event) {
        if (event != "OnShowItem" || done) return;
        done = true;
        c.change(item, modules, log);
    };
    log.clear();

    item.CItem::OnShowItem();

    std::vector<std::string> heard;
    // A change can add entries of other events, for instance when it destroys the item, so only
    // OnShowItem counts. "M4:OnShowItem" is cut at the colon to "M4".
    for (const std::string& entry : log) {
        if (entry.find(":OnShowItem") != std::string::npos) heard.push_back(entry.substr(0, entry.find(':')));
    }
    EXPECT_EQ(heard, c.heard);
}

// The rule behind the expected lists: a module still waiting is called if it still exists, and one
// already called is not called again, wherever a reorder puts it. So moving M4 to the end of the
// order while M3 runs gives no second call, and moving M1 to the start does not lose its call.
// Destroying the item ends the pass after the current module, although its modules stay attached.
INSTANTIATE_TEST_SUITE_P(
    ChangesDuringAPass, DispatchLoopTest,
    ::testing::Values(
        CDispatchChange{"NoChange", "M4", [](CItem&, auto&, CEventLog&) {}, {"M4", "M3", "M2", "M1"}},
        // A module below the current one goes: the current one must not run again.
        CDispatchChange{"DeleteModuleBelowCurrent",
                        "M3",
                        [](CItem&, auto& modules, CEventLog&) { delete modules[0]; },
                        {"M4", "M3", "M2"}},
        CDispatchChange{"DeleteModuleNotYetCalled",
                        "M4",
                        [](CItem&, auto& modules, CEventLog&) { delete modules[1]; },
                        {"M4", "M3", "M1"}},
        CDispatchChange{"DeleteModuleAlreadyCalled",
                        "M2",
                        [](CItem&, auto& modules, CEventLog&) { delete modules[3]; },
                        {"M4", "M3", "M2", "M1"}},
        CDispatchChange{"DeleteItself",
                        "M3",
                        [](CItem&, auto& modules, CEventLog&) { delete modules[2]; },
                        {"M4", "M3", "M2", "M1"}},
        CDispatchChange{"DeleteAllModules",
                        "M3",
                        [](CItem& item, auto&, CEventLog&) { item.DeleteHookModuleAll(); },
                        {"M4", "M3"}},
        CDispatchChange{
            "AddModuleWaitsForTheNextPass",
            "M3",
            [](CItem& item, auto&, CEventLog& log) { CRecordingModule::Attach(&item, "M5", &log); },
            {"M4", "M3", "M2", "M1"}},
        CDispatchChange{"ReorderCalledModuleToLast",
                        "M3",
                        [](CItem&, auto& modules, CEventLog&) { modules[3]->OrderToLast(); },
                        {"M4", "M3", "M2", "M1"}},
        CDispatchChange{"ReorderWaitingModuleToFirst",
                        "M3",
                        [](CItem&, auto& modules, CEventLog&) { modules[0]->OrderToFirst(); },
                        {"M4", "M3", "M2", "M1"}},
        CDispatchChange{
            "DestroyItem", "M3", [](CItem& item, auto&, CEventLog&) { item.Destroy(); }, {"M4", "M3"}}),
    [](const ::testing::TestParamInfo<CDispatchChange>& info) { return std::string(info.param.name); });

// ---- deliveries that collect answers --------------------------------------------------

using CollectingDeliveryTest = ItemWindowTest;

TEST_F(CollectingDeliveryTest, MouseCursorOfTheModuleNearestTheStartWins) {
    const struct {
        const char* name;
        HICON first, second;  // M1 registered first, M2 second
        HICON expected;
    } cases[] = {
        {"both answer", FakeCursor(1), FakeCursor(2), FakeCursor(1)},
        {"only the newer", nullptr, FakeCursor(2), FakeCursor(2)},
        {"only the older", FakeCursor(1), nullptr, FakeCursor(1)},
        {"none", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEventLog log;
        CItem item;
        AttachAnswering(&item, "M1", &log)->m_cursor = c.first;
        AttachAnswering(&item, "M2", &log)->m_cursor = c.second;
        // Both modules are asked, M2 before M1, and the last answer that is not null stays. That
        // is why the older module wins when both answer, and why the newer one's cursor survives
        // when M1 answers null.
        EXPECT_EQ(item.OnGetMouseCursor(), c.expected);
        EXPECT_EQ(log, (std::vector<std::string>{"M2:OnGetMouseCursor", "M1:OnGetMouseCursor"}));
    }
}

TEST_F(CollectingDeliveryTest, KeyDownAsksEveryModuleAndOrsTheAnswers) {
    const struct {
        bool first, second;
        bool expected;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        CEventLog log;
        CItem item;
        AttachAnswering(&item, "M1", &log)->m_answer = c.first;
        AttachAnswering(&item, "M2", &log)->m_answer = c.second;
        // A true answer does not stop the round: in the third case M2 takes the key and M1 is
        // asked all the same.
        EXPECT_EQ(item.OnKeyDown('A', 1, 0), c.expected);
        EXPECT_EQ(log, (std::vector<std::string>{"M2:OnKeyDown", "M1:OnKeyDown"}));
    }
}

TEST_F(CollectingDeliveryTest, ChildKeyDownNotifyAsksTheItemOnlyWhenNoModuleTookTheKey) {
    const struct {
        bool moduleAnswer;
        std::vector<std::string> heard;
    } cases[] = {
        {false, {"M2:OnChildKeyDownNotify", "M1:OnChildKeyDownNotify", "item:OnChildKeyDownNotify"}},
        {true, {"M2:OnChildKeyDownNotify", "M1:OnChildKeyDownNotify"}},
    };
    for (const auto& c : cases) {
        CEventLog log;
        CRecordingItem item("item", &log);
        AttachAnswering(&item, "M1", &log)->m_answer = c.moduleAnswer;
        // M2 keeps its default answer of false, so M1 decides in both cases whether the item
        // itself is asked.
        AttachAnswering(&item, "M2", &log);
        CreateChildren(m_base, {&item});
        // Drops what the item and its modules recorded while the item was being created.
        log.clear();
        EXPECT_EQ(CItemsTestPeer::ChildKeyDownNotify(item), c.moduleAnswer);
        EXPECT_EQ(log, c.heard);
    }
}

TEST_F(CollectingDeliveryTest, StateTextComesFromTheFirstModuleThatAnswers) {
    CEventLog log;
    CItem item;
    CAnsweringModule* older = AttachAnswering(&item, "M1", &log);
    CAnsweringModule* newer = AttachAnswering(&item, "M2", &log);
    CreateChildren(m_base, {&item});
    // With no module answering, the text is the item's own default. It is also the starting point
    // for the next step, where M2 still declines and the search goes on to M1.
    EXPECT_EQ(item.GetItemStateText(), CString(L"Normal"));

    older->m_answer = true;
    older->m_text = L"older";
    EXPECT_EQ(item.GetItemStateText(), CString(L"older"));

    newer->m_answer = true;
    newer->m_text = L"newer";
    log.clear();
    EXPECT_EQ(item.GetItemStateText(), CString(L"newer"));
    EXPECT_EQ(log, (std::vector<std::string>{"M2:OnGetItemStateText"}));  // the search stops there
}

}  // namespace
