/*
 * Drives one Transfer to its end inside a local event loop and gathers what its signals give into
 * a TransferRun. The handlers are tied to a local context object, so they are disconnected when
 * the function returns, before the locals they capture go away.
 */
#include "transferrun.h"

#include <QEventLoop>
#include <QTimer>

TransferRun runTransfer(Transfer &transfer, const Transfer::Request &request, int timeoutMs)
{
    TransferRun run;
    QEventLoop loop;
    QObject context;
    QObject::connect(&transfer, &Transfer::headArrived, &context, [&] {
        ++run.heads;
        run.status = transfer.statusCode();
    });
    // A limit of 1 << 30 takes everything buffered in one read.
    QObject::connect(&transfer, &Transfer::readyRead, &context, [&] { run.body += transfer.read(1 << 30); });
    QObject::connect(&transfer, &Transfer::bodyEnded, &context, [&] {
        run.body += transfer.read(1 << 30);
        run.bodyFailure = transfer.bodyFailure();
        run.end = TransferRun::End::BodyEnded;
        loop.quit();
    });
    QObject::connect(&transfer, &Transfer::requestFailed, &context, [&] {
        run.failureCode = transfer.failureCode();
        run.failureText = transfer.failureText();
        run.end = TransferRun::End::RequestFailed;
        loop.quit();
    });
    // When start refuses, no loop runs and the result keeps End::None.
    if (!transfer.start(request))
        return run;
    // If this timer fires first, no handler has set end, so it stays None.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return run;
}
