#!/usr/bin/env python3
"""Writes veladc.rc: the wizard's pages, the search-details and progress
dialogs, the string table and the icon, once per language.

The layouts are shared; each language gives its texts. A language that is
not here is served by the fall-back order of the library's resource
lookup. Run from this folder: python3 make_resources.py > veladc.rc
"""

import more_texts

EN = {
    "caption": "Search Printer",
    "method_title": "Printer Searching Method",
    "method_intro": "The printer could not be automatically identified from the connected port.",
    "method_text": "Printer information can be acquired by searching for printers or by specifying the address."
                   "\\n\\nIn cases where a broadcast address has been specified, the printer search will begin "
                   "once [Next] is selected.",
    "broadcast": "Broad&cast",
    "specify": "Specify &Address",
    "details": "Search De&tails",
    "community_text": "In cases where community name settings are necessary, please specify the community name.",
    "community": "Co&mmunity Name",
    "list_title": "Select Printer",
    "list_intro": "The following printers were detected on the network.",
    "list_text": "Select the printer and select [Finish].\\n\\nInformation will be acquired from the selected "
                 "printer.",
    "list_label": "Searched Printers",
    "address_title": "Specify Address",
    "address_intro": "Specify the printer address.",
    "address_text": "Select protocol for specifying printer, enter the printer address, and select [Finish]."
                    "\\nThe printer address can be checked by printing the [Configuration Report] from the "
                    "printer.",
    "by_name": "Printer Name or &IP Address",
    "ipx": "IP&X",
    "examples": "192.168.0.10\\nfe80::10\\nprinter01",
    "now": "Get Information from Printer &Now",
    "details_caption": "Search Details",
    "tcpip": "TCP/&IP",
    "specify_broadcast": "Specify Br&oadcast Address",
    "part": "Edit Parts %d",
    "ok": "OK",
    "cancel": "Cancel",
    "finder_caption": "Searching for a Printer",
    "finder_text": "Searching for printer...",
    "retriever_caption": "Get Printer Information",
    "retriever_text": "Getting information from printer...",
    4001: "Warning",
    4002: "Error",
    4003: "An internal error has occurred.",
    4004: "Internal error. It is possible that the computer\\u2019s virtual memory is insufficient.",
    4005: "As there is no usable network, configuration information cannot be acquired.",
    4006: "A web browser is used when viewing printer status.\\nWith the current computer environment, "
          "[Status] cannot be displayed.\\nCheck the Windows network settings.",
    4101: "Information could not be acquired from the selected printer.\\n\\nThere are cases where "
          "information can be acquired through one of the following methods.\\n\\n\\u2022 Enter and specify "
          "printer address directly\\n\\u2022 Select a different detected printer",
    4102: "Information could not be acquired from the printer at the entered address.\\n\\nCheck the "
          "following.\\n\\n\\u2022 The entered address is correct\\n\\u2022 The printer is turned on\\n\\u2022 "
          "The printer is properly connected to the network\\n\\u2022 The model is compatible",
    4103: "Printer [%s] could not be found on the network.",
    4104: "The address entered is invalid.",
    4105: "Select a printer from the list to acquire configuration information from.",
    4106: "An invalid value has been specified for [Community Name]. Specify within the range of [0] to [32] "
          "characters using half-width alphanumeric or half-width katakana characters.",
    4201: "< &Back",
    4202: "&Next >",
    4203: "Finish",
    4204: "Cancel",
}

JA = {
    "caption": "プリンターの検索",
    "method_title": "プリンターの検索方法",
    "method_intro": "接続先のポートからプリンターを自動的に特定できませんでした。",
    "method_text": "プリンターを検索するか、アドレスを指定して\\nプリンター情報を取得できます。"
                   "\\n\\nブロードキャストを指定した場合は、\\n[次へ]を選択するとプリンターの検索を開始します。",
    "broadcast": "ブロードキャスト(&C)",
    "specify": "アドレスを指定(&A)",
    "details": "検索の詳細(&T)",
    "community_text": "コミュニティー名の設定が必要な場合は、コミュニティー名を指定してください。",
    "community": "コミュニティー名(&M)",
    "list_title": "プリンターの選択",
    "list_intro": "ネットワーク上で次のプリンターが検出されました。",
    "list_text": "プリンターを選択して[完了]を選択してください。\\n\\n選択したプリンターから情報を取得します。",
    "list_label": "検索されたプリンター",
    "address_title": "アドレスの指定",
    "address_intro": "プリンターのアドレスを指定してください。",
    "address_text": "プロトコルを選択してプリンターのアドレスを入力し、[完了]を選択してください。"
                    "\\nプリンターのアドレスは、プリンターで[設定レポート]を印刷して確認できます。",
    "by_name": "プリンター名または IP アドレス(&I)",
    "ipx": "IPX(&X)",
    "now": "今すぐプリンターから情報を取得する(&N)",
    "details_caption": "検索の詳細",
    "specify_broadcast": "ブロードキャストアドレスを指定(&O)",
    "part": "編集部 %d",
    "cancel": "キャンセル",
    "finder_caption": "プリンターの検索中",
    "finder_text": "プリンターを検索しています...",
    "retriever_caption": "プリンター情報の取得",
    "retriever_text": "プリンターから情報を取得しています...",
    4001: "警告",
    4002: "エラー",
    4003: "内部エラーが発生しました。",
    4004: "内部エラーです。コンピューターの仮想メモリーが不足している可能性があります。",
    4005: "使用できるネットワークがないため、構成情報を取得できません。",
    4006: "プリンターの状態の表示には Web ブラウザーを使用します。\\n現在のコンピューターの環境では"
          "[ステータス]を表示できません。\\nWindows のネットワーク設定を確認してください。",
    4101: "選択したプリンターから情報を取得できませんでした。\\n\\n次のいずれかの方法で情報を取得できる"
          "場合があります。\\n\\n\\u2022 プリンターのアドレスを直接入力して指定する\\n\\u2022 "
          "検出された別のプリンターを選択する",
    4102: "入力したアドレスのプリンターから情報を取得できませんでした。\\n\\n次を確認してください。\\n\\n"
          "\\u2022 入力したアドレスが正しい\\n\\u2022 プリンターの電源が入っている\\n\\u2022 "
          "プリンターがネットワークに正しく接続されている\\n\\u2022 対応している機種である",
    4103: "プリンター [%s] がネットワーク上に見つかりませんでした。",
    4104: "アドレスの指定が正しくありません。",
    4105: "構成情報を取得するプリンターを一覧から選択してください。",
    4106: "[コミュニティー名]に無効な値が指定されています。半角英数字または半角カタカナで [0] から [32] "
          "文字の範囲で指定してください。",
    4201: "< 戻る(&B)",
    4202: "次へ(&N) >",
    4203: "完了",
    4204: "キャンセル",
}

ZH_CN = {
    "caption": "搜索打印机",
    "method_title": "打印机搜索方法",
    "method_intro": "无法根据所连接的端口自动识别打印机。",
    "method_text": "可以通过搜索打印机或指定地址来获取打印机信息。\\n\\n指定了广播时，选择[下一步]后"
                   "即开始搜索打印机。",
    "broadcast": "广播(&C)",
    "specify": "指定地址(&A)",
    "details": "搜索详细信息(&T)",
    "community_text": "需要设置团体名称时，请指定团体名称。",
    "community": "团体名称(&M)",
    "list_title": "选择打印机",
    "list_intro": "在网络上检测到以下打印机。",
    "list_text": "请选择打印机，然后选择[完成]。\\n\\n将从所选打印机获取信息。",
    "list_label": "搜索到的打印机",
    "address_title": "指定地址",
    "address_intro": "请指定打印机地址。",
    "address_text": "请选择指定打印机所用的协议，输入打印机地址，然后选择[完成]。\\n可以从打印机打印"
                    "[配置报告]来确认打印机地址。",
    "by_name": "打印机名称或 IP 地址(&I)",
    "ipx": "IPX(&X)",
    "now": "立即从打印机获取信息(&N)",
    "details_caption": "搜索详细信息",
    "specify_broadcast": "指定广播地址(&O)",
    "part": "编辑部分 %d",
    "ok": "确定",
    "cancel": "取消",
    "finder_caption": "正在搜索打印机",
    "finder_text": "正在搜索打印机...",
    "retriever_caption": "获取打印机信息",
    "retriever_text": "正在从打印机获取信息...",
    4001: "警告",
    4002: "错误",
    4003: "发生内部错误。",
    4004: "内部错误。计算机的虚拟内存可能不足。",
    4005: "没有可用的网络，无法获取配置信息。",
    4006: "查看打印机状态时使用 Web 浏览器。\\n在当前计算机环境下无法显示[状态]。\\n请检查 Windows 的"
          "网络设置。",
    4101: "无法从所选打印机获取信息。\\n\\n有时可以通过以下方法之一获取信息。\\n\\n\\u2022 直接输入并指定"
          "打印机地址\\n\\u2022 选择检测到的其他打印机",
    4102: "无法从所输入地址的打印机获取信息。\\n\\n请检查以下各项。\\n\\n\\u2022 输入的地址正确\\n\\u2022 "
          "打印机电源已打开\\n\\u2022 打印机已正确连接到网络\\n\\u2022 机型兼容",
    4103: "在网络上找不到打印机 [%s]。",
    4104: "地址指定无效。",
    4105: "请从列表中选择要获取配置信息的打印机。",
    4106: "为[团体名称]指定了无效的值。请使用半角字母数字或半角片假名，在 [0] 到 [32] 个字符的范围内指定。",
    4201: "< 上一步(&B)",
    4202: "下一步(&N) >",
    4203: "完成",
    4204: "取消",
}

RU = {
    "caption": "Поиск принтера",
    "method_title": "Способ поиска принтера",
    "method_intro": "Не удалось автоматически определить принтер по подключенному порту.",
    "method_text": "Сведения о принтере можно получить, выполнив поиск принтеров или указав адрес."
                   "\\n\\nЕсли выбрана широковещательная рассылка, поиск принтера начнется после нажатия "
                   "[Далее].",
    "broadcast": "&Широковещательно",
    "specify": "Указать &адрес",
    "details": "&Параметры поиска",
    "community_text": "Если требуется имя сообщества, укажите имя сообщества.",
    "community": "Имя &сообщества",
    "list_title": "Выбор принтера",
    "list_intro": "В сети обнаружены следующие принтеры.",
    "list_text": "Выберите принтер и нажмите [Готово].\\n\\nСведения будут получены от выбранного принтера.",
    "list_label": "Найденные принтеры",
    "address_title": "Указание адреса",
    "address_intro": "Укажите адрес принтера.",
    "address_text": "Выберите протокол, введите адрес принтера и нажмите [Готово].\\nАдрес принтера можно "
                    "узнать, напечатав на принтере [Отчет о конфигурации].",
    "by_name": "Имя принтера или &IP-адрес",
    "ipx": "IP&X",
    "now": "Получить сведения от принтера &сейчас",
    "details_caption": "Параметры поиска",
    "specify_broadcast": "Указать &широковещательный адрес",
    "part": "Часть %d",
    "ok": "ОК",
    "cancel": "Отмена",
    "finder_caption": "Поиск принтера",
    "finder_text": "Идет поиск принтера...",
    "retriever_caption": "Получение сведений о принтере",
    "retriever_text": "Получение сведений от принтера...",
    4001: "Предупреждение",
    4002: "Ошибка",
    4003: "Произошла внутренняя ошибка.",
    4004: "Внутренняя ошибка. Возможно, на компьютере недостаточно виртуальной памяти.",
    4005: "Нет доступной сети, поэтому сведения о конфигурации получить нельзя.",
    4006: "Для просмотра состояния принтера используется веб-браузер.\\nВ текущей среде компьютера "
          "[Состояние] показать нельзя.\\nПроверьте сетевые параметры Windows.",
    4101: "Не удалось получить сведения от выбранного принтера.\\n\\nСведения иногда можно получить одним из "
          "следующих способов.\\n\\n\\u2022 Ввести адрес принтера напрямую\\n\\u2022 Выбрать другой "
          "найденный принтер",
    4102: "Не удалось получить сведения от принтера по введенному адресу.\\n\\nПроверьте следующее.\\n\\n"
          "\\u2022 Адрес введен правильно\\n\\u2022 Принтер включен\\n\\u2022 Принтер правильно подключен к "
          "сети\\n\\u2022 Модель совместима",
    4103: "Принтер [%s] не найден в сети.",
    4104: "Адрес указан неправильно.",
    4105: "Выберите в списке принтер, от которого нужно получить сведения о конфигурации.",
    4106: "Для [Имя сообщества] указано недопустимое значение. Укажите от [0] до [32] символов: латинские "
          "буквы, цифры или знаки половинной ширины.",
    4201: "< &Назад",
    4202: "&Далее >",
    4203: "Готово",
    4204: "Отмена",
}

DE = {
    "caption": "Drucker suchen",
    "method_title": "Suchmethode für den Drucker",
    "method_intro": "Der Drucker wurde am Anschluss nicht automatisch erkannt.",
    "method_text": "Druckerinformationen können durch eine Suche nach Druckern oder durch Angabe der Adresse "
                   "abgerufen werden.\\n\\nWenn eine Broadcast-Adresse angegeben ist, beginnt die Suche, sobald "
                   "[Weiter] gewählt wird.",
    "broadcast": "Broad&cast",
    "specify": "&Adresse angeben",
    "details": "Such&details",
    "community_text": "Wenn ein Community-Name erforderlich ist, geben Sie den Community-Namen an.",
    "community": "Co&mmunity-Name",
    "list_title": "Drucker auswählen",
    "list_intro": "Die folgenden Drucker wurden im Netzwerk gefunden.",
    "list_text": "Wählen Sie den Drucker und dann [Fertig stellen].\\n\\nDie Informationen werden vom gewählten "
                 "Drucker abgerufen.",
    "list_label": "Gefundene Drucker",
    "address_title": "Adresse angeben",
    "address_intro": "Geben Sie die Adresse des Druckers an.",
    "address_text": "Wählen Sie das Protokoll, geben Sie die Druckeradresse ein und wählen Sie [Fertig stellen]."
                    "\\nDie Druckeradresse steht im [Konfigurationsbericht], den der Drucker druckt.",
    "by_name": "Druckername oder &IP-Adresse",
    "now": "Informationen jetzt vom Drucker &abrufen",
    "details_caption": "Suchdetails",
    "specify_broadcast": "Broadcast-Adresse an&geben",
    "part": "Teil %d",
    "cancel": "Abbrechen",
    "finder_caption": "Drucker wird gesucht",
    "finder_text": "Drucker wird gesucht...",
    "retriever_caption": "Druckerinformationen abrufen",
    "retriever_text": "Informationen werden abgerufen...",
    4001: "Warnung",
    4002: "Fehler",
    4003: "Ein interner Fehler ist aufgetreten.",
    4004: "Interner Fehler. Möglicherweise reicht der virtuelle Speicher des Computers nicht aus.",
    4005: "Es ist kein nutzbares Netzwerk vorhanden; die Konfiguration kann nicht abgerufen werden.",
    4006: "Der Druckerstatus wird in einem Webbrowser angezeigt.\\nIn der aktuellen Umgebung des Computers kann "
          "[Status] nicht angezeigt werden.\\nPrüfen Sie die Netzwerkeinstellungen von Windows.",
    4101: "Vom gewählten Drucker konnten keine Informationen abgerufen werden.\\n\\nMöglicherweise gelingt es auf "
          "eine dieser Arten:\\n\\n\\u2022 Druckeradresse direkt eingeben\\n\\u2022 Einen anderen gefundenen "
          "Drucker wählen",
    4102: "Vom Drucker an der eingegebenen Adresse konnten keine Informationen abgerufen werden.\\n\\nPrüfen "
          "Sie:\\n\\n\\u2022 Die Adresse ist richtig\\n\\u2022 Der Drucker ist eingeschaltet\\n\\u2022 Der "
          "Drucker ist richtig mit dem Netzwerk verbunden\\n\\u2022 Das Modell wird unterstützt",
    4103: "Der Drucker [%s] wurde im Netzwerk nicht gefunden.",
    4104: "Die Adressangabe ist ungültig.",
    4105: "Wählen Sie in der Liste den Drucker, dessen Konfiguration abgerufen werden soll.",
    4106: "Für [Community-Name] wurde ein ungültiger Wert angegeben. Geben Sie [0] bis [32] Zeichen an: "
          "halbbreite Buchstaben, Ziffern oder halbbreites Katakana.",
    4201: "< &Zurück",
    4202: "&Weiter >",
    4203: "Fertig stellen",
    4204: "Abbrechen",
}

FR = {
    "caption": "Rechercher une imprimante",
    "method_title": "Méthode de recherche de l'imprimante",
    "method_intro": "L'imprimante n'a pas pu être identifiée automatiquement à partir du port connecté.",
    "method_text": "Les informations de l'imprimante peuvent être obtenues en recherchant les imprimantes ou en "
                   "indiquant l'adresse.\\n\\nSi une adresse de diffusion est indiquée, la recherche commence "
                   "dès que [Suivant] est choisi.",
    "broadcast": "Diffu&sion",
    "specify": "Indiquer l'&adresse",
    "details": "Dé&tails de recherche",
    "community_text": "Si un nom de communauté est nécessaire, indiquez le nom de communauté.",
    "community": "No&m de communauté",
    "list_title": "Choisir l'imprimante",
    "list_intro": "Les imprimantes suivantes ont été détectées sur le réseau.",
    "list_text": "Choisissez l'imprimante, puis [Terminer].\\n\\nLes informations seront obtenues de "
                 "l'imprimante choisie.",
    "list_label": "Imprimantes trouvées",
    "address_title": "Indiquer l'adresse",
    "address_intro": "Indiquez l'adresse de l'imprimante.",
    "address_text": "Choisissez le protocole, saisissez l'adresse de l'imprimante, puis choisissez [Terminer]."
                    "\\nL'adresse figure dans le [Rapport de configuration] imprimé par l'imprimante.",
    "by_name": "Nom de l'imprimante ou adresse &IP",
    "now": "Obte&nir maintenant les informations",
    "details_caption": "Détails de recherche",
    "specify_broadcast": "Indiquer l'adresse de &diffusion",
    "part": "Partie %d",
    "cancel": "Annuler",
    "finder_caption": "Recherche d'une imprimante",
    "finder_text": "Recherche en cours...",
    "retriever_caption": "Informations de l'imprimante",
    "retriever_text": "Lecture des informations...",
    4001: "Avertissement",
    4002: "Erreur",
    4003: "Une erreur interne s'est produite.",
    4004: "Erreur interne. La mémoire virtuelle de l'ordinateur est peut-être insuffisante.",
    4005: "Aucun réseau utilisable : les informations de configuration ne peuvent pas être obtenues.",
    4006: "L'état de l'imprimante s'affiche dans un navigateur Web.\\nDans l'environnement actuel de "
          "l'ordinateur, [État] ne peut pas être affiché.\\nVérifiez les paramètres réseau de Windows.",
    4101: "Impossible d'obtenir les informations de l'imprimante choisie.\\n\\nL'une des méthodes suivantes "
          "peut réussir :\\n\\n\\u2022 Saisir directement l'adresse de l'imprimante\\n\\u2022 Choisir une "
          "autre imprimante détectée",
    4102: "Impossible d'obtenir les informations de l'imprimante à l'adresse saisie.\\n\\nVérifiez les points "
          "suivants :\\n\\n\\u2022 L'adresse saisie est correcte\\n\\u2022 L'imprimante est allumée\\n\\u2022 "
          "L'imprimante est bien connectée au réseau\\n\\u2022 Le modèle est compatible",
    4103: "L'imprimante [%s] est introuvable sur le réseau.",
    4104: "L'adresse indiquée n'est pas valide.",
    4105: "Choisissez dans la liste l'imprimante dont obtenir la configuration.",
    4106: "La valeur de [Nom de communauté] n'est pas valide. Indiquez de [0] à [32] caractères "
          "alphanumériques ou katakana demi-chasse.",
    4201: "< &Précédent",
    4202: "&Suivant >",
    4203: "Terminer",
    4204: "Annuler",
}

KO = {
    "caption": "프린터 검색",
    "method_title": "프린터 검색 방법",
    "method_intro": "연결된 포트에서 프린터를 자동으로 식별할 수 없습니다.",
    "method_text": "프린터를 검색하거나 주소를 지정하여 프린터 정보를 가져올 수 있습니다.\\n\\n브로드캐스트를 "
                   "지정한 경우 [다음]을 선택하면 프린터 검색을 시작합니다.",
    "broadcast": "브로드캐스트(&C)",
    "specify": "주소 지정(&A)",
    "details": "검색 세부 정보(&T)",
    "community_text": "커뮤니티 이름 설정이 필요한 경우 커뮤니티 이름을 지정하십시오.",
    "community": "커뮤니티 이름(&M)",
    "list_title": "프린터 선택",
    "list_intro": "네트워크에서 다음 프린터가 검색되었습니다.",
    "list_text": "프린터를 선택하고 [마침]을 선택하십시오.\\n\\n선택한 프린터에서 정보를 가져옵니다.",
    "list_label": "검색된 프린터",
    "address_title": "주소 지정",
    "address_intro": "프린터 주소를 지정하십시오.",
    "address_text": "프로토콜을 선택하고 프린터 주소를 입력한 다음 [마침]을 선택하십시오.\\n프린터 주소는 "
                    "프린터에서 [구성 보고서]를 인쇄하여 확인할 수 있습니다.",
    "by_name": "프린터 이름 또는 IP 주소(&I)",
    "ipx": "IPX(&X)",
    "now": "지금 프린터에서 정보 가져오기(&N)",
    "details_caption": "검색 세부 정보",
    "specify_broadcast": "브로드캐스트 주소 지정(&O)",
    "part": "편집 부분 %d",
    "ok": "확인",
    "cancel": "취소",
    "finder_caption": "프린터 검색 중",
    "finder_text": "프린터를 검색하는 중...",
    "retriever_caption": "프린터 정보 가져오기",
    "retriever_text": "프린터에서 정보를 가져오는 중...",
    4001: "경고",
    4002: "오류",
    4003: "내부 오류가 발생했습니다.",
    4004: "내부 오류입니다. 컴퓨터의 가상 메모리가 부족할 수 있습니다.",
    4005: "사용할 수 있는 네트워크가 없어 구성 정보를 가져올 수 없습니다.",
    4006: "프린터 상태는 웹 브라우저로 표시합니다.\\n현재 컴퓨터 환경에서는 [상태]를 표시할 수 없습니다."
          "\\nWindows 네트워크 설정을 확인하십시오.",
    4101: "선택한 프린터에서 정보를 가져올 수 없습니다.\\n\\n다음 방법 중 하나로 정보를 가져올 수 있는 경우가 "
          "있습니다.\\n\\n\\u2022 프린터 주소를 직접 입력하여 지정\\n\\u2022 검색된 다른 프린터 선택",
    4102: "입력한 주소의 프린터에서 정보를 가져올 수 없습니다.\\n\\n다음을 확인하십시오.\\n\\n\\u2022 입력한 "
          "주소가 올바름\\n\\u2022 프린터 전원이 켜져 있음\\n\\u2022 프린터가 네트워크에 올바르게 연결됨"
          "\\n\\u2022 호환되는 모델임",
    4103: "네트워크에서 프린터 [%s]을(를) 찾을 수 없습니다.",
    4104: "주소 지정이 잘못되었습니다.",
    4105: "구성 정보를 가져올 프린터를 목록에서 선택하십시오.",
    4106: "[커뮤니티 이름]에 잘못된 값이 지정되었습니다. 반각 영숫자 또는 반각 가타카나로 [0]~[32]자 범위에서 "
          "지정하십시오.",
    4201: "< 뒤로(&B)",
    4202: "다음(&N) >",
    4203: "마침",
    4204: "취소",
}

ZH_TW = {
    "caption": "搜尋印表機",
    "method_title": "印表機搜尋方法",
    "method_intro": "無法從連接的連接埠自動識別印表機。",
    "method_text": "可以搜尋印表機或指定位址來取得印表機資訊。\\n\\n指定了廣播時，選擇[下一步]後即開始搜尋印表機。",
    "broadcast": "廣播(&C)",
    "specify": "指定位址(&A)",
    "details": "搜尋詳細資料(&T)",
    "community_text": "需要設定社群名稱時，請指定社群名稱。",
    "community": "社群名稱(&M)",
    "list_title": "選擇印表機",
    "list_intro": "在網路上偵測到以下印表機。",
    "list_text": "請選擇印表機，然後選擇[完成]。\\n\\n將從選擇的印表機取得資訊。",
    "list_label": "搜尋到的印表機",
    "address_title": "指定位址",
    "address_intro": "請指定印表機位址。",
    "address_text": "請選擇指定印表機的通訊協定，輸入印表機位址，然後選擇[完成]。\\n可從印表機列印"
                    "[組態報告]來確認印表機位址。",
    "by_name": "印表機名稱或 IP 位址(&I)",
    "ipx": "IPX(&X)",
    "now": "立即從印表機取得資訊(&N)",
    "details_caption": "搜尋詳細資料",
    "specify_broadcast": "指定廣播位址(&O)",
    "part": "編輯部分 %d",
    "ok": "確定",
    "cancel": "取消",
    "finder_caption": "正在搜尋印表機",
    "finder_text": "正在搜尋印表機...",
    "retriever_caption": "取得印表機資訊",
    "retriever_text": "正在從印表機取得資訊...",
    4001: "警告",
    4002: "錯誤",
    4003: "發生內部錯誤。",
    4004: "內部錯誤。電腦的虛擬記憶體可能不足。",
    4005: "沒有可用的網路，無法取得組態資訊。",
    4006: "檢視印表機狀態時使用網頁瀏覽器。\\n在目前的電腦環境下無法顯示[狀態]。\\n請檢查 Windows 的網路設定。",
    4101: "無法從選擇的印表機取得資訊。\\n\\n有時可以用以下方法之一取得資訊。\\n\\n\\u2022 直接輸入並指定"
          "印表機位址\\n\\u2022 選擇偵測到的其他印表機",
    4102: "無法從輸入位址的印表機取得資訊。\\n\\n請檢查以下各項。\\n\\n\\u2022 輸入的位址正確\\n\\u2022 "
          "印表機電源已開啟\\n\\u2022 印表機已正確連接到網路\\n\\u2022 機型相容",
    4103: "在網路上找不到印表機 [%s]。",
    4104: "位址指定無效。",
    4105: "請從清單中選擇要取得組態資訊的印表機。",
    4106: "為[社群名稱]指定了無效的值。請使用半形英數字或半形片假名，在 [0] 到 [32] 個字元的範圍內指定。",
    4201: "< 上一步(&B)",
    4202: "下一步(&N) >",
    4203: "完成",
    4204: "取消",
}

# (language id, texts); English first so that it is also the table's first.
LANGUAGES = [(1033, EN), (1041, JA), (2052, ZH_CN), (1049, RU), (1031, DE), (1036, FR), (1042, KO), (1028, ZH_TW)]
LANGUAGES += more_texts.LANGUAGES

# The titles keep clear of the text under them, the etched line stays
# inside the page, and page 3002's explanation has room for its lines.
PAGE = "STYLE DS_SETFONT | WS_CHILD | WS_DISABLED | WS_CAPTION"
POPUP = "STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU"
PROGRESS = "STYLE DS_SETFONT | DS_MODALFRAME | DS_CENTER | DS_SYSMODAL | WS_POPUP | WS_CAPTION"
FONT = 'FONT 8, "MS Shell Dlg"'


def q(text):
    return '"' + text + '"'


def dialogs(t):
    g = lambda key: t.get(key, EN[key])

    # A wizard page's frame: its caption, title, introduction and the line
    # under them.
    def page(id, height, title, intro):
        return ["%d DIALOGEX 0, 0, 317, %d" % (id, height), PAGE, "CAPTION " + q(g("caption")), FONT, "BEGIN",
                "  LTEXT %s, 2103, 7, 6, 299, 11" % q(g(title)),
                "  LTEXT %s, 2104, 15, 18, 275, 8" % q(g(intro))]

    line = '  CONTROL "", -1, "Static", SS_ETCHEDHORZ, 7, 33, 303, 1'
    out = []
    out += page(3002, 187, "method_title", "method_intro") + [
            '  LTEXT "", 3360, 0, 0, 0, 0, NOT WS_VISIBLE',
            line,
            "  LTEXT %s, 2105, 15, 38, 295, 49" % q(g("method_text")),
            "  AUTORADIOBUTTON %s, 3202, 21, 90, 110, 10, WS_GROUP | WS_TABSTOP" % q(g("broadcast")),
            "  AUTORADIOBUTTON %s, 3203, 21, 112, 130, 10" % q(g("specify")),
            "  PUSHBUTTON %s, 3201, 136, 88, 82, 14, WS_GROUP | WS_TABSTOP" % q(g("details")),
            "  LTEXT %s, 3307, 22, 136, 280, 18" % q(g("community_text")),
            "  LTEXT %s, 3308, 22, 156, 120, 11" % q(g("community")),
            "  EDITTEXT 3309, 26, 168, 105, 12, ES_AUTOHSCROLL | WS_TABSTOP",
            "END", ""]
    out += page(3003, 179, "list_title", "list_intro") + [
            line,
            "  LTEXT %s, 2105, 15, 36, 290, 31" % q(g("list_text")),
            "  LTEXT %s, 2106, 15, 67, 120, 8" % q(g("list_label")),
            "  LISTBOX 3401, 15, 78, 297, 99, LBS_USETABSTOPS | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | "
            "WS_HSCROLL | WS_TABSTOP",
            "END", ""]
    out += page(3004, 179, "address_title", "address_intro") + [
            '  LTEXT "", 3360, 0, 0, 0, 0, NOT WS_VISIBLE',
            line,
            "  LTEXT %s, 2105, 15, 41, 300, 45" % q(g("address_text")),
            "  AUTORADIOBUTTON %s, 3204, 15, 93, 170, 10, WS_GROUP | WS_TABSTOP" % q(g("by_name")),
            "  AUTORADIOBUTTON %s, 3205, 15, 128, 72, 10" % q(g("ipx")),
            # The examples stay inside the page (the page is 317 wide).
            "  LTEXT %s, 2107, 212, 128, 100, 42" % q(g("examples")),
            "  LTEXT %s, 3361, 0, 0, 0, 0, NOT WS_VISIBLE" % q(g("by_name")),
            "  EDITTEXT 3350, 22, 107, 258, 14, ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP",
            "  EDITTEXT 3305, 22, 142, 44, 14, ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP",
            "  EDITTEXT 3306, 69, 142, 82, 14, ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP",
            "  AUTOCHECKBOX %s, 3355, 15, 167, 150, 10, WS_GROUP | WS_TABSTOP" % q(g("now")),
            "END", ""]
    out += ["3101 DIALOGEX 0, 0, 195, 139", POPUP, "CAPTION " + q(g("details_caption")), FONT, "BEGIN",
            "  AUTORADIOBUTTON %s, 3204, 24, 17, 72, 10, WS_GROUP | WS_TABSTOP" % q(g("tcpip")),
            "  AUTORADIOBUTTON %s, 3205, 24, 83, 72, 10" % q(g("ipx")),
            "  AUTOCHECKBOX %s, 3206, 33, 35, 155, 10, WS_GROUP | WS_TABSTOP" % q(g("specify_broadcast"))]
    # The octet fields' names, for readers of the screen; they lie under
    # the fields and are not shown.
    for i, x in enumerate((33, 66, 99, 132)):
        out.append("  LTEXT %s, %d, %d, 49, 30, 14, NOT WS_VISIBLE" % (q(g("part") % (i + 1)), 3310 + i, x))
    for i, x in enumerate((33, 66, 99, 132)):
        out.append("  EDITTEXT %d, %d, 49, 30, 14, ES_NUMBER | WS_TABSTOP" % (3301 + i, x))
    out += ["  DEFPUSHBUTTON %s, 1, 79, 118, 50, 14, WS_GROUP | WS_TABSTOP" % q(g("ok")),
            "  PUSHBUTTON %s, 2, 137, 118, 50, 14, WS_TABSTOP" % q(g("cancel")),
            "END", ""]
    out += ["3102 DIALOGEX 0, 0, 130, 62", PROGRESS, "CAPTION " + q(g("finder_caption")), FONT, "BEGIN",
            "  CTEXT %s, -1, 5, 16, 120, 10" % q(g("finder_text")),
            "  PUSHBUTTON %s, 2, 40, 41, 50, 14, WS_TABSTOP" % q(g("cancel")),
            "END", ""]
    out += ["3103 DIALOGEX 0, 0, 160, 62", PROGRESS, "CAPTION " + q(g("retriever_caption")), FONT, "BEGIN",
            "  PUSHBUTTON %s, 2, 55, 41, 50, 14, WS_TABSTOP" % q(g("cancel")),
            "  CTEXT %s, -1, 5, 16, 150, 10" % q(g("retriever_text")),
            "END", ""]
    return out


def main():
    lines = ["// Generated by make_resources.py: edit that script, not this file.", ""]
    for language, texts in LANGUAGES:
        lines += ["LANGUAGE %d" % language, ""]
        lines += ["2001 ICON printer_search.ico".replace("2001 ICON", "ICON 2001"), ""]
        lines += dialogs(texts)
        lines.append("STRINGTABLE")
        for key in sorted(k for k in EN if isinstance(k, int)):
            lines.append("  %d %s" % (key, q(texts.get(key, EN[key]))))
        lines.append("")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
