#pragma once
// A fresh program folder whose cell-data database receives rows as
// TarvoLink appends them, read through TarvoLab's own connections
// (Globel::Deredarion on Data.mdb, Globel::CellDeredarion on the cell data).
#include "analyser/CellModule.h"

#include "core/GlobelData.h"
#include "core/widgets/GlobelMain.h"
#include "link/CellText.h"
#include "link/DbCellDatabase.h"
#include "platform/db/Connection.h"
#include "tests/support/TestProgramFolder.h"
#include "PtyAnalyser.h"

#include <QDateTime>

#include <gtest/gtest.h>

class CellDataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        QString error;
        ASSERT_TRUE(link.Open(folder.CellDb(), &error)) << error.toStdString();
        ASSERT_TRUE(link.OpenCellData(&error)) << error.toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        Globel::OpenCellDeredarion(folder.CellDb());
        Globel::MachineType = "M60";
        CellModule::Reset();
    }
    void TearDown() override
    {
        Globel::CloseDeredarions();
        CellModule::Reset();
    }

    // Stores the analyser's message for a sample at a moment; returns its ID.
    qint64 Store(const QString &sample, const QDateTime &at)
    {
        const CellText::Converted c =
            CellText::Convert(QString::fromLatin1(AnalyserMessages::Full(sample).chopped(1)));
        QString error;
        EXPECT_TRUE(link.AppendCellData({CellRow{c.sampleNo, c.values, at}}, &error)) << error.toStdString();
        return Globel::CellDeredarion().OpenRecordset("Select Max(ID) from CellData").Fields(0).Value().toLongLong();
    }
    int CellRows() { return Globel::CellDeredarion().OpenRecordset("Select Count(*) from CellData").Fields(0).Value().toInt(); }

    TestProgramFolder folder;
    DbCellDatabase link;
};
