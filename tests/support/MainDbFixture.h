#pragma once
// The fixture of a logic test on the main database: a fresh program folder
// with Data.mdb open through Globel's connections, and the scripted
// prompter as the current one.
#include "core/GlobelData.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

class MainDbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
    }
    void TearDown() override { Globel::CloseDeredarions(); }

    // The first value of a query on the main database ("" for no row).
    static QString Value(const QString &sql, const QVariantList &params = {})
    {
        return Globel::GetValue(sql, params);
    }

    TestProgramFolder folder;
    Forms::ScriptedPrompter prompter;
};
