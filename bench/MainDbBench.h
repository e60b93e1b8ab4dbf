#pragma once
// The data of a benchmark on the main database: a fresh program folder with
// Data.mdb open through Globel's connections, and the scripted prompter as
// the current one. A benchmark's fixture derives from it and adds its rows.
#include "core/GlobelData.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/TestProgramFolder.h"

namespace Bench {

struct MainDb {
    TestProgramFolder folder;
    Forms::ScriptedPrompter prompter;

    MainDb() { Globel::OpenMainDeredarions(folder.MainDb()); }
};

} // namespace Bench
