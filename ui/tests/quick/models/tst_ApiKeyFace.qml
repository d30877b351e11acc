import QtQuick
import QtTest
import Brevantis
import BrevantisTesting

Item {
    ModelFakes {
        id: fakes
    }

    ApiKeyFace {
        id: face
        service: "claude"
    }

    SignalSpy {
        id: saved
        target: face
        signalName: "saved"
    }

    TestCase {
        name: "ApiKeyFace"

        function init() {
            fakes.reset()
            saved.clear()
            face.clearError()
            // The key holders are made anew for the fresh store.
            tryVerify(() => face.state.status === "loaded" && !face.state.hasKey)
        }

        function test_savesTrimmedAndDeletesThroughTheKeyHolders() {
            tryVerify(() => face.state.status === "loaded")
            verify(!face.state.hasKey)
            face.saveKey("  sk-new  ")
            tryCompare(saved, "count", 1)
            tryVerify(() => face.state.hasKey)
            compare(face.state.storedKey, "sk-new")
            compare(fakes.storedKey("claude"), "sk-new")
            face.deleteKey()
            tryVerify(() => face.state.status === "loaded" && !face.state.hasKey)
            compare(fakes.storedKey("claude"), "")
        }

        function test_aStoredEmptyTextIsNoKey() {
            face.saveKey("   ")
            tryCompare(saved, "count", 1)
            compare(fakes.storedKey("claude"), "")
            tryVerify(() => face.state.status === "loaded")
            verify(!face.state.hasKey)
        }

        function test_aFailedWriteLeavesTheKeyAndNamesNoSecret() {
            face.saveKey("sk-old")
            tryVerify(() => face.state.hasKey)
            fakes.failKeyWrites(true)
            saved.clear()
            face.saveKey("sk-secret")
            tryVerify(() => face.errorText.length > 0)
            verify(!face.errorText.includes("sk-secret"))
            compare(saved.count, 0)
            compare(face.state.storedKey, "sk-old")
        }
    }
}
