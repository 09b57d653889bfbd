// CItemsLife: a flag that turns false when its owner is deleted. Code that
// asks application code a question keeps a watch and checks it afterwards.
// The flag is made by the first watch: most owners (the elements of a long
// list and their modules) are never watched, and carry one pointer for it.
#pragma once

#include <memory>

class CItemsLife {
public:
    CItemsLife() = default;
    CItemsLife(const CItemsLife&) = delete;
    CItemsLife& operator=(const CItemsLife&) = delete;
    ~CItemsLife() {
        if (m_alive) **m_alive = false;
    }

    std::shared_ptr<const bool> Watch() const {
        if (!m_alive) m_alive = std::make_unique<std::shared_ptr<bool>>(std::make_shared<bool>(true));
        return *m_alive;
    }

private:
    mutable std::unique_ptr<std::shared_ptr<bool>> m_alive;
};
