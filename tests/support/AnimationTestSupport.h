// What the animation tests share: a window with one recording child item on
// the virtual clock, and the animation events of its log.
#pragma once

#include "support/ItemTestSupport.h"

#include <algorithm>
#include <string>

class AnimationTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_item = new CRecordingItem("a", &m_log);
        ASSERT_TRUE(m_item->Create(&m_base));
        m_item->SetRect(CRect(0, 0, 10, 10));
        m_log.clear();
    }
    void TearDown() override {
        delete m_item;
        ItemWindowTest::TearDown();
    }

    // The log's fade and move events, in order.
    CEventLog Events() const {
        CEventLog events;
        for (const std::string& entry : m_log) {
            if (entry.find(":OnFade") != std::string::npos || entry.find(":OnMove") != std::string::npos)
                events.push_back(entry.substr(entry.find(':') + 1));
        }
        return events;
    }
    int Count(const std::string& event) const {
        const CEventLog events = Events();
        return int(std::count(events.begin(), events.end(), event));
    }
    // Runs `action` once, the first time the item hears `event`.
    void OnceOn(const std::string& event, std::function<void()> action) {
        auto pending = std::make_shared<bool>(true);
        m_item->m_action = [=](const std::string& heard) {
            if (heard != event || !*pending) return;
            *pending = false;
            action();
        };
    }

    CEventLog m_log;
    CRecordingItem* m_item = nullptr;
};
