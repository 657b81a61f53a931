// The support code's globals and its wrappers of the host callbacks.  Each wrapper asks the
// resolver for its callback by name on first use, caches the answer, and asks again at the next
// use while the host has not offered it; without the callback it does nothing and returns Nil,
// 0 or null.
#pragma once

#include <CoreServices/Files.h>

#include <cstdint>

#include "REALplugin.h"

extern REALResolver gResolver;
// The number the host's REALGetRBVersion returned during REALPluginMain; 0.0 until then.
extern double gHostVersion;
// The negotiated interface version, 9 to 13.
extern int32_t CurrentREALControlVersion;

void REALRegisterClass(REALclassDefinition* record);
REALobjectStruct REALnewInstance(const char* className);
REALproc REALGetEventInstance(REALobjectStruct object, REALword eventWord);
void REALLockObject(REALobjectStruct object);
void REALUnlockObject(REALobjectStruct object);
void REALUnlockString(REALstringStruct string);
REALstringStruct originalREALBuildString(const void* bytes, int32_t length);
void REALSetStringEncoding(REALstringStruct string, uint32_t encoding);
void REALSetPropValueString(REALobjectStruct object, const char* property, REALstringStruct value);
void REALSetPropValueInteger(REALobjectStruct object, const char* property, int32_t value);
void REALRaiseException(REALobjectStruct exception);
REALproc REALLoadObjectMethod(REALobjectStruct object, const char* declaration);
REALproc REALLoadFrameworkMethod(const char* declaration);
REALobjectStruct REALNewVariantString(REALstringStruct value);
REALobjectStruct REALNewVariantInteger(int32_t value);
REALobjectStruct REALNewVariantDouble(double value);
REALobjectStruct REALNewVariantBoolean(bool value);
REALobjectStruct REALNewVariantInt64(int64_t value);
REALobjectStruct REALCreateArray(int32_t elementType, int32_t upperBound);
int32_t REALGetArrayUBound(REALobjectStruct array);
REALArraySetProc REALSetArrayValueObject(REALobjectStruct array);
REALArrayInsertProc REALInsertArrayValueObject(REALobjectStruct array);
REALobjectStruct REALNewMemoryBlockOriginal(int32_t size);
void* REALMemoryBlockGetPtr(REALobjectStruct block);
REALobjectStruct REALFolderItemFromFSSpec(const FSSpec* spec);
REALobjectStruct REALFolderItemFromParentFSRef(const FSRef* parent, const HFSUniStr255* name);

// Forgets the resolver, the host version and every cached callback, as before REALPluginMain.
// For tests of the support code, which load it into one process many times over.
void ResetPluginSupportForTesting();
