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

// TarvoLink's side of a program folder's cell data, and the rows it appends.
// A fixture that owns the folder mixes it in and starts it in its SetUp.
class CellLink {
protected:
    // Opens the link's database on a cell-data file, and readies TarvoLab's
    // cell module for model "M60"; false with the error.
    bool StartCellLink(const QString &cellDb, QString *error)
    {
        if (!link.Open(cellDb, error) || !link.OpenCellData(error))
            return false;
        Globel::MachineType = "M60";
        CellModule::Reset();
        return true;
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
    // MasterList's switch "FILL HISTO GRAPH" as stored.
    QString MasterFill()
    {
        return Globel::Deredarion()
            .OpenRecordset("Select Fldvalue from MasterList where FldName='FILL HISTO GRAPH'")
            .Fields(0)
            .Value()
            .toString();
    }

    DbCellDatabase link;
};

class CellDataFixture : public ::testing::Test, protected CellLink {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        QString error;
        ASSERT_TRUE(StartCellLink(folder.CellDb(), &error)) << error.toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        Globel::OpenCellDeredarion(folder.CellDb());
    }
    void TearDown() override
    {
        Globel::CloseDeredarions();
        CellModule::Reset();
    }

    TestProgramFolder folder;
};
