/*
 * Fetches a type's name through AfxGetTypeName and strips every "class " from it.
 */
#include "core/CItemsTypeName.h"

const char* CItemsTypeName::Of(const std::type_info& type) {
    return AfxGetTypeName(type);
}

CString CItemsTypeName::BodyOf(const char* typeName) {
    CString body(typeName);
    body.Replace(L"class ", L"");
    return body;
}
