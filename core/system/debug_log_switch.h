// The program's debug log: null while debug logging is off. Not owned.
#pragma once

class CQB_LogFile;

CQB_LogFile* GetDebugLog();
void SetDebugLog(CQB_LogFile* log);
