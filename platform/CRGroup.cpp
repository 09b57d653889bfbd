#include "platform/CRGroup.h"

#include <algorithm>
#include <iterator>

CRGroup::CElement::~CElement() {
    Unregist();
}

int CRGroup::CElement::GetIndex() const {
    return m_manager ? m_manager->GetElementIndex(this) : -1;
}

void CRGroup::CElement::Unregist() {
    if (m_manager) m_manager->UnregistElement(this);
}

CRGroup::CManager::CManager() : m_alive(std::make_shared<bool>(true)) {}

CRGroup::CManager::~CManager() {
    UnregistAllElement();
}

int CRGroup::CManager::RegistElement(CElement* element, int index) {
    if (!element) return -1;
    element->Unregist();
    // Clamped after the element has left its old place: moving A to index 2 in [A, B, C] works on
    // [B, C] and gives [B, C, A].
    const int at = std::clamp(index, 0, GetElementCount());
    m_elements.insert(m_elements.begin() + at, element);
    element->m_manager = this;
    ++m_changes;
    return at;
}

bool CRGroup::CManager::UnregistElement(CElement* element) {
    // From the end: DeleteAllElement deletes the last element first, and each
    // deletion unregisters it, so emptying a list stays linear.
    const auto found = std::find(m_elements.rbegin(), m_elements.rend(), element);
    if (found == m_elements.rend()) return false;
    m_elements.erase(std::next(found).base());
    Detach(element);
    return true;
}

void CRGroup::CManager::UnregistAllElement() {
    std::vector<CElement*> detached;
    // Detach must clear the back pointers, or an element destroyed later would call a manager that
    // is gone.
    detached.swap(m_elements);
    for (CElement* element : detached) Detach(element);
}

void CRGroup::CManager::DeleteAllElement() {
    while (!m_elements.empty()) delete m_elements.back();  // each destructor unregisters
}

void CRGroup::CManager::Detach(CElement* element) {
    element->m_manager = nullptr;
    ++m_changes;
}

CRGroup::CElement* CRGroup::CManager::GetElement(int index) const {
    if (index < 0 || index >= GetElementCount()) return nullptr;
    return m_elements[size_t(index)];
}

int CRGroup::CManager::GetElementIndex(const CElement* element) const {
    const auto found = std::find(m_elements.begin(), m_elements.end(), element);
    return found == m_elements.end() ? -1 : int(found - m_elements.begin());
}

// Calls fn on each element of a snapshot of the list, skipping elements that
// left the list meanwhile and stopping when the manager goes away.
template <class Fn>
void CRGroup::CManager::ForEachElementSafely(Fn fn) {
    // Token and snapshot are locals, so they outlive a manager deleted by fn; expiry has to be
    // tested before any member is read.
    const std::weak_ptr<bool> alive = m_alive;
    const std::vector<CElement*> snapshot = m_elements;
    const unsigned long long changesAtStart = m_changes;
    for (CElement* element : snapshot) {
        if (alive.expired()) return;
        // The list is searched only once something has changed, and the pointer is compared, not
        // followed, since the element may be deleted.
        if (m_changes != changesAtStart && GetElementIndex(element) < 0) continue;
        fn(element);
    }
}

bool CRGroup::CManager::RequestSelect(int index, bool select) {
    CElement* element = GetElement(index);
    if (!element) return false;
    if (element->IsSelected() != select) element->OnSelectChangeRequest(select);
    // True says that the index was valid, even if the element refused the request.
    return true;
}

void CRGroup::CManager::RequestSelectAll(bool select) {
    ForEachElementSafely([select](CElement* element) {
        if (element->IsSelected() != select) element->OnSelectChangeRequest(select);
    });
}

void CRGroup::CManager::GetSelectedIndices(CUIntArray& indices) const {
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i]->IsSelected()) indices.Add(UINT(i));
    }
}
