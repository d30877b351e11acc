#pragma once
// On-device ONNX inference is not offered as a platform service here: the
// embedding model runs inside the native core, which is the only user of it.

#include "core/platform/platform_services.hpp"

class NativeCoreInference : public OnDeviceInference {
public:
    QVariantMap evaluate(const QString&, const QVariantMap&) override {
        throw PlainException(QStringLiteral(
            "On-device ONNX inference is not offered by this host; models run inside the native core"));
    }
};
