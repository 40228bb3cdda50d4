#pragma once

#include <QtGlobal>

#include <functional>

// What a transfer tells its owner while it runs. Every member may be left empty. All of them
// are called on the thread that runs the transfer.
struct TTransferEvents
{
    // Once per file, before its first byte goes out, with the file's size.
    std::function<void(qint64 expected)> WorkBegin;
    // As the bytes of the file go out, with the count sent so far; often, once per block.
    std::function<void(qint64 countSoFar)> Work;
    // Polled while a transfer runs; true ends it promptly (the application is quitting).
    std::function<bool()> Cancelled;
};
