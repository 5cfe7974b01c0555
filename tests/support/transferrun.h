#pragma once

#include "web/transfer.h"

#include <QByteArray>
#include <QString>

// What one request through a Transfer gave, read as a job reads it: everything that arrives is
// taken at once.
struct TransferRun
{
    enum class End
    {
        None,          // nothing came in time
        BodyEnded,     // a head, then the body's end (whole or broken: bodyFailure says)
        RequestFailed, // no answer
    };

    End end = End::None;
    int heads = 0; // headArrived signals
    int status = 0;
    QByteArray body;
    QString bodyFailure;
    int failureCode = 0;
    QString failureText;
};

// Starts `request` on `transfer` and reads it to its end, or until `timeoutMs` passed.
TransferRun runTransfer(Transfer &transfer, const Transfer::Request &request, int timeoutMs = 10000);
