// Run-time type names as the module registry and the class-name queries use
// them: "class CIIButton", the spelling of the Windows compilers, whatever
// compiler built the library.
#pragma once

#include <afxwin.h>

#include <typeinfo>

class CItemsTypeName {
public:
    // "class " and the qualified class name; valid for the life of the process.
    static const char* Of(const std::type_info& type);
    template <class T>
    static const char* Of() {
        return Of(typeid(T));
    }

    // The name in wide characters without "class ", e.g. "CIIButton".
    static CString BodyOf(const char* typeName);
};
