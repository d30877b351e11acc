import QtQuick
import QtTest
import Brevantis

Item {
    width: 600
    height: 400

    NoticeBox {
        id: box
        width: 400
    }

    TestCase {
        name: "NoticeBox"
        when: windowShown

        function test_screenReadersReadTheTitleAndText_data() {
            return [
                {tag: "text only", title: "", text: "API key is configured and ready to use",
                 name: "API key is configured and ready to use"},
                {tag: "title and text", title: "Connection Failed", text: "Invalid API key",
                 name: "Connection Failed: Invalid API key"},
            ]
        }

        function test_screenReadersReadTheTitleAndText(data) {
            box.title = data.title
            box.text = data.text
            compare(box.Accessible.role, Accessible.StaticText)
            compare(box.Accessible.name, data.name)
        }
    }
}
