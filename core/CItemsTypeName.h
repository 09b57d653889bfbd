// Run-time type names as the module registry and the class-name queries use
// them: "class CIIButton", the spelling of the Windows compilers, whatever
// compiler built the library.
//
// The names are canonical: one pointer per type for the life of the process,
// also when the type's type_info objects come from different shared libraries
// (the registry that hands the pointers out lives in this library). Module
// lookups therefore compare pointers, not characters.
#pragma once

#include <afxwin.h>

#include <typeinfo>

class CItemsTypeName {
    struct CRegistry;

public:
    // "class " and the qualified class name; the same pointer for every
    // type_info object of one type. A repeat on one thread takes no lock.
    static const char* Of(const std::type_info& type);
    template <class T>
    static const char* Of() {
        static const char* const name = Of(typeid(T));
        return name;
    }

    // The name in wide characters without "class ", e.g. "CIIButton".
    static CString BodyOf(const char* typeName);
};
