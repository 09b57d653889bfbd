// The non-template collections of MFC, as instances of the templates: the
// arrays of pointers, integers and strings, and the maps keyed by words,
// pointers and strings. Each carries the BASE_ typedefs that CTypedPtrArray
// and CTypedPtrMap rely on.
#pragma once

#include "afxtempl.h"

#define AFX_DECLARE_ARRAY(class_name, TYPE, ARG_TYPE)  \
    class class_name : public CArray<TYPE, ARG_TYPE> { \
        DECLARE_DYNAMIC(class_name)                    \
    };

AFX_DECLARE_ARRAY(CPtrArray, void*, void*)
AFX_DECLARE_ARRAY(CObArray, CObject*, CObject*)
AFX_DECLARE_ARRAY(CByteArray, BYTE, BYTE)
AFX_DECLARE_ARRAY(CWordArray, WORD, WORD)
AFX_DECLARE_ARRAY(CDWordArray, DWORD, DWORD)
AFX_DECLARE_ARRAY(CUIntArray, UINT, UINT)
AFX_DECLARE_ARRAY(CStringArray, CString, const CString&)

#undef AFX_DECLARE_ARRAY

#define AFX_DECLARE_MAP(class_name, KEY, ARG_KEY, VALUE, ARG_VALUE)                                        \
    class class_name : public CMap<KEY, ARG_KEY, VALUE, ARG_VALUE> {                                       \
        DECLARE_DYNAMIC(class_name)                                                                        \
    public:                                                                                                \
        explicit class_name(INT_PTR nBlockSize = 10) : CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>(nBlockSize) {} \
    };

AFX_DECLARE_MAP(CMapWordToPtr, WORD, WORD, void*, void*)
AFX_DECLARE_MAP(CMapPtrToWord, void*, void*, WORD, WORD)
AFX_DECLARE_MAP(CMapPtrToPtr, void*, void*, void*, void*)
AFX_DECLARE_MAP(CMapWordToOb, WORD, WORD, CObject*, CObject*)
AFX_DECLARE_MAP(CMapStringToPtr, CString, LPCWSTR, void*, void*)
AFX_DECLARE_MAP(CMapStringToOb, CString, LPCWSTR, CObject*, CObject*)
AFX_DECLARE_MAP(CMapStringToString, CString, LPCWSTR, CString, LPCWSTR)

#undef AFX_DECLARE_MAP
