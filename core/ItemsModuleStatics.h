// The static operations every module class carries, and the class-name
// operations of item classes, each written once as a macro.
//
//   class CIIButton : public CItemHookModule {
//       ITEMS_HOOK_MODULE_STATICS(CIIButton)
//   public:
//       explicit CIIButton(CItem* item);
//       ...
//   };
//
// A module's identity is the run-time type name of its class ("class
// CIIButton"); GetClassNameW() is that name without "class ".
// The macros end in the private section; follow them with an access label.
#pragma once

#include "core/CItem.h"
#include "core/CItemsTypeName.h"

// The part every module class shares: GetModuleName, GetClassNameW, GetModule
// (through the item's FIND member template) and CreateModule (the existing
// module of the class, or a new one).
#define ITEMS_MODULE_STATICS_COMMON_(X, FIND)                                \
public:                                                                      \
    static const char* GetModuleName() {                                     \
        return CItemsTypeName::Of<X>();                                      \
    }                                                                        \
    static const CString& GetClassNameW() {                                  \
        static const CString name = CItemsTypeName::BodyOf(GetModuleName()); \
        return name;                                                         \
    }                                                                        \
    static X* GetModule(const CItem* item) {                                 \
        return item ? item->FIND<X>() : nullptr;                             \
    }                                                                        \
    static X* CreateModule(CItem* item) {                                    \
        if (!item) return nullptr;                                           \
        X* existing = GetModule(item);                                       \
        return existing ? existing : new X(item);                            \
    }

// Hook modules add CreateModule_ and CreateModuleR (always a new module: an
// item may carry several of one class).
#define ITEMS_HOOK_MODULE_STATICS(X)                     \
    ITEMS_MODULE_STATICS_COMMON_(X, FindHookModule)      \
    static CItemHookModule* CreateModule_(CItem* item) { \
        return CreateModule(item);                       \
    }                                                    \
    static X* CreateModuleR(CItem* item) {               \
        return item ? new X(item) : nullptr;             \
    }                                                    \
                                                         \
private:

// Attach modules: an item keeps at most one attach module of a class.
#define ITEMS_ATTACH_MODULE_STATICS(X)                \
    ITEMS_MODULE_STATICS_COMMON_(X, FindAttachModule) \
                                                      \
private:

// For item classes (controls): the class name and the chain of class names
// that searches by class name use. BASE is the direct base item class.
#define ITEMS_ITEM_CLASS_NAMES(X, BASE)                                              \
public:                                                                              \
    static const CString& GetClassNameW() {                                          \
        static const CString name = CItemsTypeName::BodyOf(CItemsTypeName::Of<X>()); \
        return name;                                                                 \
    }                                                                                \
    void GetClassNames(CStringArray* names) const override {                         \
        BASE::GetClassNames(names);                                                  \
        names->Add(GetClassNameW());                                                 \
    }                                                                                \
    bool ExistClassName(const CString& name) const override {                        \
        return name == GetClassNameW() || BASE::ExistClassName(name);                \
    }                                                                                \
                                                                                     \
private:
