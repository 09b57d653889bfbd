// CRGroup: registration order, lifetimes and selection requests.
#include "platform/CRGroup.h"

#include "support/TesselTestPrint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using CManager = CRGroup::CManager;

class CNamed : public CRGroup::CElement {
public:
    explicit CNamed(std::string name, std::vector<std::string>* deaths = nullptr)
        : m_name(std::move(name)), m_deaths(deaths) {}
    ~CNamed() override {
        if (m_deaths) m_deaths->push_back(m_name);
    }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    std::vector<std::string>* m_deaths;
};

std::string Order(const CManager& manager) {
    std::string order;
    for (int i = 0; i < manager.GetElementCount(); ++i) {
        if (!order.empty()) order += ",";
        order += static_cast<CNamed*>(manager.GetElement(i))->Name();
    }
    return order;
}

struct CInsertCase {
    const char* what;
    std::vector<int> indices;  // element i is registered at indices[i]
    const char* order;
    std::vector<int> returned;
};

const CInsertCase kInsert[] = {
    {"appending", {CManager::APPEND, CManager::APPEND, CManager::APPEND}, "0,1,2", {0, 1, 2}},
    {"at the front", {0, 0, 0}, "2,1,0", {0, 0, 0}},
    {"in the middle", {CManager::APPEND, CManager::APPEND, 1}, "0,2,1", {0, 1, 1}},
    {"past the end appends", {5, 9, 100}, "0,1,2", {0, 1, 2}},
    {"negative inserts at the front", {CManager::APPEND, -1, -50}, "2,1,0", {0, 0, 0}},
};

class TesselGroupInsert : public testing::TestWithParam<CInsertCase> {};

TEST_P(TesselGroupInsert, Order) {
    CManager manager;
    std::vector<std::unique_ptr<CNamed>> elements;
    std::vector<int> returned;
    for (size_t i = 0; i < GetParam().indices.size(); ++i) {
        elements.push_back(std::make_unique<CNamed>(std::to_string(i)));
        returned.push_back(manager.RegistElement(elements.back().get(), GetParam().indices[i]));
    }
    EXPECT_EQ(Order(manager), GetParam().order);
    EXPECT_EQ(returned, GetParam().returned);
    for (int i = 0; i < manager.GetElementCount(); ++i) {
        EXPECT_EQ(manager.GetElement(i)->GetIndex(), i);
        EXPECT_EQ(manager.GetElement(i)->GetManager(), &manager);
        EXPECT_EQ(manager.GetElementIndex(manager.GetElement(i)), i);
    }
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselGroupInsert, testing::ValuesIn(kInsert), TESSEL_CASE_NAMES);

TEST(TesselGroup, GetElementOutOfRangeIsNull) {
    CManager manager;
    CNamed a("a");
    EXPECT_EQ(manager.GetElement(0), nullptr);
    manager.RegistElement(&a, CManager::APPEND);
    EXPECT_EQ(manager.GetElement(0), &a);
    EXPECT_EQ(manager.GetElement(1), nullptr);
    EXPECT_EQ(manager.GetElement(-1), nullptr);
    EXPECT_EQ(manager.GetElement(2147483647), nullptr);
    EXPECT_EQ(manager.RegistElement(nullptr, 0), -1);
    EXPECT_EQ(manager.GetElementCount(), 1);
}

TEST(TesselGroup, DeletingAnElementUnregistersIt) {
    CManager manager;
    CNamed a("a"), c("c");
    auto* b = new CNamed("b");
    manager.RegistElement(&a, CManager::APPEND);
    manager.RegistElement(b, CManager::APPEND);
    manager.RegistElement(&c, CManager::APPEND);
    delete b;
    EXPECT_EQ(Order(manager), "a,c");
    EXPECT_EQ(c.GetIndex(), 1);
}

TEST(TesselGroup, DeletingTheManagerDetachesItsElements) {
    CNamed a("a"), b("b");
    {
        CManager manager;
        manager.RegistElement(&a, CManager::APPEND);
        manager.RegistElement(&b, CManager::APPEND);
    }
    EXPECT_EQ(a.GetManager(), nullptr);
    EXPECT_EQ(b.GetIndex(), -1);
}

TEST(TesselGroup, RegisteringMovesBetweenManagersAndWithinOne) {
    CManager first, second;
    CNamed a("a"), b("b"), c("c");
    first.RegistElement(&a, CManager::APPEND);
    first.RegistElement(&b, CManager::APPEND);
    first.RegistElement(&c, CManager::APPEND);
    EXPECT_EQ(second.RegistElement(&b, 0), 0);
    EXPECT_EQ(Order(first), "a,c");
    EXPECT_EQ(b.GetManager(), &second);
    EXPECT_EQ(first.RegistElement(&a, CManager::APPEND), 1);
    EXPECT_EQ(Order(first), "c,a");
    EXPECT_FALSE(first.UnregistElement(&b));
    EXPECT_TRUE(second.UnregistElement(&b));
    EXPECT_EQ(b.GetManager(), nullptr);
    b.Unregist();  // without a manager: nothing
    a.Unregist();
    EXPECT_EQ(Order(first), "c");
}

TEST(TesselGroup, TypedManagerOwnsAndDeletesLastToFirst) {
    std::vector<std::string> deaths;
    CNamed* kept = new CNamed("kept", &deaths);
    {
        CRGroup::CTypedManager<CNamed> manager;
        manager.RegistElement(new CNamed("x", &deaths), CManager::APPEND);
        manager.RegistElement(new CNamed("y", &deaths), CManager::APPEND);
        manager.RegistElement(kept, CManager::APPEND);
        manager.UnregistElement(kept);
        EXPECT_EQ(manager.GetElement(1)->Name(), "y");
    }
    EXPECT_EQ(deaths, (std::vector<std::string>{"y", "x"}));
    delete kept;
}

TEST(TesselGroup, DeleteAllSurvivesElementsDeletingOthers) {
    std::vector<std::string> deaths;
    CManager manager;
    class CChained : public CNamed {
    public:
        CChained(std::string name, std::vector<std::string>* deaths, CNamed* victim)
            : CNamed(std::move(name), deaths), m_victim(victim) {}
        ~CChained() override { delete m_victim; }

    private:
        CNamed* m_victim;
    };
    CNamed* first = new CNamed("first", &deaths);
    manager.RegistElement(first, CManager::APPEND);
    manager.RegistElement(new CNamed("middle", &deaths), CManager::APPEND);
    manager.RegistElement(new CChained("last", &deaths, first), CManager::APPEND);
    manager.DeleteAllElement();
    EXPECT_EQ(manager.GetElementCount(), 0);
    EXPECT_EQ(deaths, (std::vector<std::string>{"first", "last", "middle"}));
}

struct CTypedMsg;
using CMsgManager = CRGroup::CTypedManager<CTypedMsg>;
struct CTypedMsg : public CRGroup::CTypedElement<CMsgManager> {
    int delay = 0;
};

TEST(TesselGroup, TypedElementSeesItsTypedManager) {
    CMsgManager manager;
    auto* msg = new CTypedMsg;
    msg->delay = 50;
    manager.RegistElement(msg, CManager::APPEND);
    EXPECT_EQ(msg->GetManager(), &manager);
    EXPECT_EQ(manager.GetElement(0)->delay, 50);
}

// An element whose selection handler runs a test-supplied action.
class CSelectable : public CNamed {
public:
    using CNamed::CNamed;
    std::function<void(CSelectable*, bool)> onRequest;
    int requests = 0;
    void OnSelectChangeRequest(bool select) override {
        ++requests;
        CNamed::OnSelectChangeRequest(select);
        if (onRequest) onRequest(this, select);
    }
};

TEST(TesselGroup, SelectRequestsOnlyForAChange) {
    CManager manager;
    CSelectable a("a"), b("b");
    manager.RegistElement(&a, CManager::APPEND);
    manager.RegistElement(&b, CManager::APPEND);
    EXPECT_TRUE(manager.RequestSelect(1, true));
    EXPECT_TRUE(b.IsSelected());
    EXPECT_TRUE(manager.RequestSelect(1, true));
    EXPECT_EQ(b.requests, 1);
    EXPECT_FALSE(manager.RequestSelect(2, true));
    manager.RequestSelectAll(true);
    EXPECT_EQ(a.requests, 1);
    EXPECT_EQ(b.requests, 1);
    CUIntArray selected;
    manager.GetSelectedIndices(selected);
    EXPECT_EQ(selected.GetSize(), 2);
    manager.RequestSelectAll(false);
    selected.RemoveAll();
    manager.GetSelectedIndices(selected);
    EXPECT_EQ(selected.GetSize(), 0);
}

TEST(TesselGroup, RefusingElementKeepsItsState) {
    class CRefusing : public CRGroup::CElement {
        void OnSelectChangeRequest(bool) override {}
    } refusing;
    CManager manager;
    manager.RegistElement(&refusing, 0);
    manager.RequestSelectAll(true);
    EXPECT_FALSE(refusing.IsSelected());
}

TEST(TesselGroup, HandlersMayDeleteElementsAndTheManager) {
    auto* manager = new CManager;
    std::vector<std::string> deaths;
    auto* a = new CSelectable("a", &deaths);
    auto* b = new CSelectable("b", &deaths);
    auto* c = new CSelectable("c", &deaths);
    auto* d = new CSelectable("d", &deaths);
    for (CSelectable* e : {a, b, c, d}) manager->RegistElement(e, CManager::APPEND);

    // a deletes b (not called yet) and itself; c deletes the manager.
    a->onRequest = [b](CSelectable* self, bool) {
        delete b;
        delete self;
    };
    c->onRequest = [&manager](CSelectable*, bool) {
        delete manager;
        manager = nullptr;
    };
    CManager* running = manager;
    running->RequestSelectAll(true);
    EXPECT_EQ(manager, nullptr);
    EXPECT_EQ(deaths, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(c->requests, 1);
    EXPECT_EQ(d->requests, 0);
    EXPECT_EQ(d->GetManager(), nullptr);
    delete c;
    delete d;
}

}  // namespace
