// CRGroup: ordered groups of elements.
//
// A CManager keeps an ordered list of CElement pointers; an element belongs to
// at most one manager. Lifetimes are independent:
//   - deleting an element takes it out of its manager;
//   - deleting a CManager detaches its elements (they live on, without a
//     manager); a CTypedManager owns its elements and deletes them instead.
// Each element carries a selected state behind two virtuals: IsSelected()
// reads it and OnSelectChangeRequest(bool) is how the manager asks for a
// change - the default stores the request, a derived element may refuse or
// redirect it. Handlers may register, unregister or delete any element, or
// the manager itself, while the manager is calling them.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include <memory>
#include <vector>

class CRGroup {
public:
    class CManager;

    class CElement {
    public:
        CElement() = default;
        CElement(const CElement&) = delete;
        CElement& operator=(const CElement&) = delete;
        virtual ~CElement();
        virtual bool IsSelected() const { return m_selected; }
        virtual void OnSelectChangeRequest(bool select) { m_selected = select; }

        CManager* GetManager() const { return m_manager; }
        // Index in the manager, -1 without one.
        int GetIndex() const;
        // Leaves the manager, if any.
        void Unregist();

    private:
        friend class CManager;
        CManager* m_manager = nullptr;
        bool m_selected = false;
    };

    class CManager {
    public:
        enum { APPEND = 2147483647 };

        CManager();
        CManager(const CManager&) = delete;
        CManager& operator=(const CManager&) = delete;
        virtual ~CManager();

        // Inserts the element before position `index`, clamped to
        // [0, count] (APPEND or any index past the end appends). An element
        // of another manager - or of this one - moves here. Returns the
        // element's new index, -1 for a null element.
        int RegistElement(CElement* element, int index);
        bool UnregistElement(CElement* element);
        // Detaches every element (none is deleted).
        void UnregistAllElement();
        // Deletes every element, from the last to the first.
        void DeleteAllElement();

        int GetElementCount() const { return int(m_elements.size()); }
        CElement* GetElement(int index) const;
        int GetElementIndex(const CElement* element) const;

        // Asks the element (or every element, first to last) to take the
        // selected state, when it does not have it already. Returns false
        // for an index outside the list.
        bool RequestSelect(int index, bool select);
        void RequestSelectAll(bool select);
        // Appends the indices of the selected elements, ascending.
        void GetSelectedIndices(CUIntArray& indices) const;

    private:
        template <class Fn>
        void ForEachElementSafely(Fn fn);
        void Detach(CElement* element);

        std::vector<CElement*> m_elements;
        // Counts every change of the list, so loops that call out notice it.
        unsigned long long m_changes = 0;
        // Expires with the manager, for loops that call out.
        std::shared_ptr<bool> m_alive;
    };

    // A manager whose elements are of type T, owned: its destructor deletes
    // the elements it still holds, from the last to the first.
    template <class T>
    class CTypedManager : public CManager {
    public:
        ~CTypedManager() override { DeleteAllElement(); }
        T* GetElement(int index) const { return static_cast<T*>(CManager::GetElement(index)); }
    };

    // An element whose manager is of type TManager.
    template <class TManager>
    class CTypedElement : public CElement {
    public:
        TManager* GetManager() const { return static_cast<TManager*>(CElement::GetManager()); }
    };
};
