#pragma once
// Enter on the result sheet's blank row, answered Yes (save) and Yes
// (print): the two questions asked in that order, and the report printed
// into the PDF file that [Printer] LaserPdf names.
#include "platform/prompt/Prompter.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

inline void SaveAndPrintWithYesYes(Forms::ScriptedPrompter &prompter, const QString &pdf)
{
    prompter.Answer(Forms::Answer::Yes);  // "Do you want to save this entry"
    prompter.Answer(Forms::Answer::Yes);  // print
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    const QStringList texts = prompter.BoxTexts();
    const std::string boxes = texts.join(QStringLiteral(" / ")).toStdString();
    ASSERT_EQ(texts.size(), 2) << boxes;
    EXPECT_EQ(texts.at(0), "Do you want to save this entry");
    EXPECT_TRUE(texts.at(1).startsWith("Yes   : Enter to Print  ")) << boxes;
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << pdf.toStdString();
    EXPECT_TRUE(written.readAll().startsWith("%PDF"));
}
