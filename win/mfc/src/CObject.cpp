#include <afx.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "TextConversion.h"

namespace {

// Every class of every loaded module that has an IMPLEMENT_DYNAMIC, for
// CRuntimeClass::FromName. Filled by static initialisers, read any time.
class RuntimeClassRegistry {
public:
    static RuntimeClassRegistry& Instance() {
        static RuntimeClassRegistry registry;
        return registry;
    }

    void Add(CRuntimeClass* pClass) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_classes.push_back(pClass);
    }

    CRuntimeClass* Find(LPCSTR lpszClassName) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (CRuntimeClass* pClass : m_classes) {
            if (std::strcmp(pClass->m_lpszClassName, lpszClassName) == 0) return pClass;
        }
        return nullptr;
    }

private:
    std::mutex m_mutex;
    std::vector<CRuntimeClass*> m_classes;
};

}  // namespace

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) {
    RuntimeClassRegistry::Instance().Add(pNewClass);
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* pClass = this; pClass; pClass = pClass->GetBaseClass()) {
        if (pClass == pBaseClass) return TRUE;
    }
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (!lpszClassName) return nullptr;
    if (std::strcmp(lpszClassName, CObject::classCObject.m_lpszClassName) == 0) return RUNTIME_CLASS(CObject);
    return RuntimeClassRegistry::Instance().Find(lpszClassName);
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCWSTR lpszClassName) {
    if (!lpszClassName) return nullptr;
    return FromName(afximpl::WideToUtf8(lpszClassName).c_str());
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    const CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
    const CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

const CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr};

CRuntimeClass* PASCAL CObject::GetThisClass() {
    return _RUNTIME_CLASS(CObject);
}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return _RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
    return pObject && pObject->IsKindOf(pClass) ? pObject : nullptr;
}

CObject* AFXAPI AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject) {
    ASSERT(!pObject || pObject->IsKindOf(pClass));
    (void)pClass;
    return pObject;
}
