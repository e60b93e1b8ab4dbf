#pragma once
// The screen that takes over the analyser values of one stored message
// (result entry): the cell-counter data screen finds it in the screen
// registry and hands it the values of the clicked message, in the table's
// order, with that message's three histogram pictures.
#include <QString>

class AnalyserHandOver;

class CellValuesReceiver {
public:
    virtual ~CellValuesReceiver() = default;

    // Loads the booking of the registration number and enters each value
    // into the first result line whose formula symbol is the value's name.
    virtual void Viewdoc(const AnalyserHandOver &values, const QString &regNo) = 0;
};
