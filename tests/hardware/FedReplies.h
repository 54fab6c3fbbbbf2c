#pragma once

#include "hardware/ReplySource.h"

#include <QStringList>

// Received text fed to the reply handler without a serial line: each chunk is what
// one communications event finds waiting.
class FedReplies final : public ReplySource {
public:
    QStringList chunks;
    int reads = 0;

    int InBufferCount() override { return chunks.isEmpty() ? 0 : int(chunks.first().size()); }
    QString Input() override {
        ++reads;
        return chunks.isEmpty() ? QString() : chunks.takeFirst();
    }
};
