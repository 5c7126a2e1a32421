// RAMcodes: the in-memory cache of rule applications (R_Apps.h).
//
// With core._USE_RAM set, InitializeRAM_RApps makes one empty slot array per cached kind
// (terminal, unary, binary: TRSize, URSize, BRSize slots of the active grammar); epsilon
// rules are never cached.  A cached record is a copy of the record GetR_A handed out, so
// it shares that record's arrays (the mapped codes file).  The cache belongs to the
// active grammar: making another grammar active releases it (ReleaseRAM_RApps).
#pragma once

#include "R_Apps.h"

namespace vartok {

extern R_Apps** _TermRApps;
extern R_Apps** _UnaryRApps;
extern R_Apps** _BinaryRApps;

void InitializeRAM_RApps();
void SaveRAppsInRAM(int kind, R_Apps* record, int number);  // the cache takes the record
// The cached record, or null when the cache is off, empty there, or the kind is not
// cached.
R_Apps* FetchRAppsFromRAM(int kind, int number);
void ReleaseRAM_RApps();

}  // namespace vartok
