/* File references in the manner of the classic file manager, given a Linux meaning: an FSRef
   names an existing path (it fails once the item is gone or replaced); every path lives on one
   volume whose root is "/", with node id 2 (its parent id is 1); other items get node ids of
   their own, stable for the life of the process; an FSSpec is a parent folder's node id and a
   leaf name of at most 63 bytes (UTF-8). */
#pragma once

#include "CoreFoundation/CFBase.h"

CF_EXTERN_C_BEGIN

typedef struct FSRef {
  UInt8 hidden[80];
} FSRef;

typedef SInt16 FSVolumeRefNum;
typedef unsigned char Str63[64]; /* length byte, then the bytes */

typedef struct FSSpec {
  FSVolumeRefNum vRefNum;
  SInt32 parID;
  Str63 name;
} FSSpec;

typedef struct HFSUniStr255 {
  UInt16 length;
  UniChar unicode[255];
} HFSUniStr255;

typedef UInt32 FSCatalogInfoBitmap;
enum {
  kFSCatInfoNone = 0,
  kFSCatInfoNodeFlags = 0x00000002,
  kFSCatInfoVolume = 0x00000004,
  kFSCatInfoParentDirID = 0x00000008,
  kFSCatInfoNodeID = 0x00000010,
  kFSCatInfoDataSizes = 0x00004000
};
enum { kFSNodeIsDirectoryMask = 0x0010 };
enum { fsRtParID = 1, fsRtDirID = 2 };
enum { kFSVolumeRoot = -1 };

typedef struct FSCatalogInfo {
  UInt16 nodeFlags;
  FSVolumeRefNum volume;
  UInt32 parentDirID;
  UInt32 nodeID;
  UInt64 dataLogicalSize;
} FSCatalogInfo;

enum {
  noErr = 0,
  nsvErr = -35,
  bdNamErr = -37,
  fnfErr = -43,
  paramErr = -50,
  dirNFErr = -120,
  buffersTooSmall = -2110
};

/* A reference to an existing item; *isDirectory (when not NULL) says whether it is a folder. */
CF_EXPORT OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);
CF_EXPORT OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize);
/* Fills whatever of info, outName, fsSpec and parentRef is not NULL; info only with the fields
   whichInfo asks for.  The root has an empty name and an all-zero parent reference. */
CF_EXPORT OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo,
                                 FSCatalogInfo* info, HFSUniStr255* outName, FSSpec* fsSpec,
                                 FSRef* parentRef);
CF_EXPORT OSStatus FSResolveNodeID(FSVolumeRefNum volume, UInt32 nodeID, FSRef* newRef);
/* The path an FSSpec names (the item need not exist; its parent must). */
CF_EXPORT OSStatus TDEFSSpecMakePath(const FSSpec* spec, UInt8* path, UInt32 maxPathSize);

CF_EXTERN_C_END
