#pragma once
// The screen that takes over the analyser values of one stored message
// (result entry): the cell-counter data screen finds it in the screen
// registry and hands it the decoded collection, which holds the values in
// the table's order and that message's three histogram pictures.
#include <QString>

#include <memory>

class Cls_TestValues;

class CellValuesReceiver {
public:
    virtual ~CellValuesReceiver() = default;

    // Loads the booking of the registration number and enters each value
    // into the first result line whose formula symbol is the value's name.
    virtual void Viewdoc(std::shared_ptr<Cls_TestValues> values, const QString &regNo) = 0;
};
