"""The wizard's texts in Czech, Greek, Hungarian, Italian, Polish, Brazilian
Portuguese, Romanian, Thai, Turkish, Indonesian, Vietnamese and Spanish.

Keys as in make_resources.EN; a key left out takes the English text. Thai
puts a space between phrases, where its lines may break.
"""

CS = {
    "caption": "Hledat tiskárnu",
    "method_title": "Způsob vyhledání tiskárny",
    "method_intro": "Tiskárnu nebylo možné automaticky zjistit z připojeného portu.",
    "method_text": "Informace o tiskárně lze získat vyhledáním tiskáren nebo zadáním adresy.\\n\\nPokud je "
                   "zadána adresa všesměrového vysílání, hledání tiskárny začne po výběru [Další].",
    "broadcast": "&Všesměrové vysílání",
    "specify": "Zadat &adresu",
    "details": "Podrobnos&ti hledání",
    "community_text": "Pokud je nutné nastavit název komunity, zadejte název komunity.",
    "community": "Název ko&munity",
    "list_title": "Vybrat tiskárnu",
    "list_intro": "V síti byly nalezeny následující tiskárny.",
    "list_text": "Vyberte tiskárnu a zvolte [Dokončit].\\n\\nInformace budou získány z vybrané tiskárny.",
    "list_label": "Nalezené tiskárny",
    "address_title": "Zadat adresu",
    "address_intro": "Zadejte adresu tiskárny.",
    "address_text": "Vyberte protokol, zadejte adresu tiskárny a zvolte [Dokončit].\\nAdresu tiskárny lze "
                    "zjistit vytištěním [Zprávy o konfiguraci] na tiskárně.",
    "by_name": "Název tiskárny nebo adresa &IP",
    "now": "Získat informace z tiskárny &nyní",
    "details_caption": "Podrobnosti hledání",
    "specify_broadcast": "Zadat adresu &všesměrového vysílání",
    "part": "Část %d",
    "cancel": "Storno",
    "finder_caption": "Hledání tiskárny",
    "finder_text": "Hledání tiskárny...",
    "retriever_caption": "Získání informací o tiskárně",
    "retriever_text": "Získávání informací z tiskárny...",
    4001: "Upozornění",
    4002: "Chyba",
    4003: "Došlo k vnitřní chybě.",
    4004: "Vnitřní chyba. Počítač možná nemá dostatek virtuální paměti.",
    4005: "Není k dispozici žádná použitelná síť, proto nelze získat informace o konfiguraci.",
    4006: "Stav tiskárny se zobrazuje ve webovém prohlížeči.\\nV současném prostředí počítače nelze [Stav] "
          "zobrazit.\\nZkontrolujte nastavení sítě systému Windows.",
    4101: "Z vybrané tiskárny nebylo možné získat informace.\\n\\nInformace lze někdy získat jedním z "
          "následujících způsobů.\\n\\n\\u2022 Zadejte adresu tiskárny přímo\\n\\u2022 Vyberte jinou "
          "nalezenou tiskárnu",
    4102: "Z tiskárny na zadané adrese nebylo možné získat informace.\\n\\nZkontrolujte následující.\\n\\n"
          "\\u2022 Zadaná adresa je správná\\n\\u2022 Tiskárna je zapnutá\\n\\u2022 Tiskárna je správně "
          "připojena k síti\\n\\u2022 Model je kompatibilní",
    4103: "Tiskárnu [%s] nebylo možné v síti najít.",
    4104: "Zadaná adresa je neplatná.",
    4105: "Vyberte ze seznamu tiskárnu, ze které chcete získat informace o konfiguraci.",
    4106: "Pro [Název komunity] byla zadána neplatná hodnota. Zadejte [0] až [32] znaků: alfanumerické znaky "
          "nebo katakana poloviční šířky.",
    4201: "< &Zpět",
    4202: "&Další >",
    4203: "Dokončit",
    4204: "Storno",
}

EL = {
    "caption": "Αναζήτηση εκτυπωτή",
    "method_title": "Μέθοδος αναζήτησης εκτυπωτή",
    "method_intro": "Ο εκτυπωτής δεν αναγνωρίστηκε αυτόματα από τη θύρα σύνδεσης.",
    "method_text": "Οι πληροφορίες του εκτυπωτή λαμβάνονται με αναζήτηση εκτυπωτών ή με καθορισμό της "
                   "διεύθυνσης.\\n\\nΑν έχει οριστεί διεύθυνση εκπομπής, η αναζήτηση ξεκινά μόλις επιλέξετε "
                   "[Επόμενο].",
    "broadcast": "Ε&κπομπή",
    "specify": "Καθορισμός &διεύθυνσης",
    "details": "Λεπ&τομέρειες",
    "community_text": "Αν απαιτείται όνομα κοινότητας, καθορίστε το όνομα κοινότητας.",
    "community": "Όνο&μα κοινότητας",
    "list_title": "Επιλογή εκτυπωτή",
    "list_intro": "Εντοπίστηκαν οι παρακάτω εκτυπωτές στο δίκτυο.",
    "list_text": "Επιλέξτε τον εκτυπωτή και, στη συνέχεια, [Τέλος].\\n\\nΟι πληροφορίες θα ληφθούν από τον "
                 "επιλεγμένο εκτυπωτή.",
    "list_label": "Εκτυπωτές που βρέθηκαν",
    "address_title": "Καθορισμός διεύθυνσης",
    "address_intro": "Καθορίστε τη διεύθυνση του εκτυπωτή.",
    "address_text": "Επιλέξτε πρωτόκολλο, πληκτρολογήστε τη διεύθυνση του εκτυπωτή και επιλέξτε [Τέλος]."
                    "\\nΤη διεύθυνση θα βρείτε στην [Αναφορά ρυθμίσεων] που εκτυπώνει ο εκτυπωτής.",
    "by_name": "Όνομα εκτυπωτή ή διεύθυνση &IP",
    "now": "Λήψη πληροφοριών &τώρα",
    "details_caption": "Λεπτομέρειες αναζήτησης",
    "specify_broadcast": "Καθορισμός διεύθυνσης εκ&πομπής",
    "part": "Τμήμα %d",
    "cancel": "Άκυρο",
    "finder_caption": "Αναζήτηση εκτυπωτή",
    "finder_text": "Αναζήτηση εκτυπωτή...",
    "retriever_caption": "Λήψη πληροφοριών εκτυπωτή",
    "retriever_text": "Λήψη πληροφοριών από τον εκτυπωτή...",
    4001: "Προειδοποίηση",
    4002: "Σφάλμα",
    4003: "Παρουσιάστηκε εσωτερικό σφάλμα.",
    4004: "Εσωτερικό σφάλμα. Ίσως η εικονική μνήμη του υπολογιστή δεν επαρκεί.",
    4005: "Δεν υπάρχει διαθέσιμο δίκτυο, επομένως δεν είναι δυνατή η λήψη των ρυθμίσεων.",
    4006: "Η κατάσταση του εκτυπωτή εμφανίζεται σε πρόγραμμα περιήγησης Web.\\nΣτο τρέχον περιβάλλον του "
          "υπολογιστή δεν είναι δυνατή η εμφάνιση της [Κατάστασης].\\nΕλέγξτε τις ρυθμίσεις δικτύου των "
          "Windows.",
    4101: "Δεν ήταν δυνατή η λήψη πληροφοριών από τον επιλεγμένο εκτυπωτή.\\n\\nΜπορείτε να δοκιμάσετε έναν "
          "από τους παρακάτω τρόπους.\\n\\n\\u2022 Πληκτρολογήστε απευθείας τη διεύθυνση του εκτυπωτή"
          "\\n\\u2022 Επιλέξτε άλλον εκτυπωτή που εντοπίστηκε",
    4102: "Δεν ήταν δυνατή η λήψη πληροφοριών από τον εκτυπωτή στη διεύθυνση που δόθηκε.\\n\\nΕλέγξτε τα "
          "εξής.\\n\\n\\u2022 Η διεύθυνση είναι σωστή\\n\\u2022 Ο εκτυπωτής είναι ενεργοποιημένος\\n\\u2022 "
          "Ο εκτυπωτής είναι σωστά συνδεδεμένος στο δίκτυο\\n\\u2022 Το μοντέλο είναι συμβατό",
    4103: "Ο εκτυπωτής [%s] δεν βρέθηκε στο δίκτυο.",
    4104: "Η διεύθυνση που δόθηκε δεν είναι έγκυρη.",
    4105: "Επιλέξτε από τη λίστα τον εκτυπωτή από τον οποίο θα ληφθούν οι ρυθμίσεις.",
    4106: "Μη έγκυρη τιμή στο [Όνομα κοινότητας]. Καθορίστε από [0] έως [32] χαρακτήρες: αλφαριθμητικούς ή "
          "katakana μισού πλάτους.",
    4201: "< &Πίσω",
    4202: "&Επόμενο >",
    4203: "Τέλος",
    4204: "Άκυρο",
}

HU = {
    "caption": "Nyomtató keresése",
    "method_title": "Nyomtatókeresés módja",
    "method_intro": "A csatlakoztatott port alapján a nyomtató nem azonosítható.",
    "method_text": "A nyomtató adatai nyomtatók keresésével vagy a cím megadásával kérhetők le.\\n\\nHa szórási "
                   "cím van megadva, a keresés a [Tovább] gomb választásakor indul.",
    "broadcast": "&Szórás",
    "specify": "&Cím megadása",
    "details": "Keresés &részletei",
    "community_text": "Ha közösségnév beállítása szükséges, adja meg a közösségnevet.",
    "community": "Közösség&név",
    "list_title": "Nyomtató kiválasztása",
    "list_intro": "A hálózaton a következő nyomtatók találhatók.",
    "list_text": "Válassza ki a nyomtatót, majd a [Befejezés] gombot.\\n\\nAz adatok a kiválasztott nyomtatóról "
                 "lesznek lekérve.",
    "list_label": "Talált nyomtatók",
    "address_title": "Cím megadása",
    "address_intro": "Adja meg a nyomtató címét.",
    "address_text": "Válassza ki a protokollt, írja be a nyomtató címét, majd válassza a [Befejezés] gombot."
                    "\\nA nyomtató címe a nyomtatón kinyomtatott [Konfigurációs jelentés] lapon látható.",
    "by_name": "Nyomtatónév vagy &IP-cím",
    "now": "Adatok lekérése a nyomtatóról &most",
    "details_caption": "Keresés részletei",
    "specify_broadcast": "&Szórási cím megadása",
    "part": "%d. rész",
    "cancel": "Mégse",
    "finder_caption": "Nyomtató keresése",
    "finder_text": "Nyomtató keresése...",
    "retriever_caption": "Nyomtatóadatok lekérése",
    "retriever_text": "Adatok lekérése a nyomtatóról...",
    4001: "Figyelmeztetés",
    4002: "Hiba",
    4003: "Belső hiba történt.",
    4004: "Belső hiba. Lehet, hogy a számítógép virtuális memóriája kevés.",
    4005: "Nincs használható hálózat, ezért a konfigurációs adatok nem kérhetők le.",
    4006: "A nyomtató állapota webböngészőben jelenik meg.\\nA számítógép jelenlegi környezetében az [Állapot] "
          "nem jeleníthető meg.\\nEllenőrizze a Windows hálózati beállításait.",
    4101: "A kiválasztott nyomtatóról nem sikerült adatokat lekérni.\\n\\nAz adatok esetleg a következő módok "
          "egyikével kérhetők le.\\n\\n\\u2022 Adja meg közvetlenül a nyomtató címét\\n\\u2022 Válasszon másik "
          "talált nyomtatót",
    4102: "A megadott címen lévő nyomtatóról nem sikerült adatokat lekérni.\\n\\nEllenőrizze a következőket."
          "\\n\\n\\u2022 A megadott cím helyes\\n\\u2022 A nyomtató be van kapcsolva\\n\\u2022 A nyomtató "
          "megfelelően csatlakozik a hálózathoz\\n\\u2022 A típus kompatibilis",
    4103: "A(z) [%s] nyomtató nem található a hálózaton.",
    4104: "A megadott cím érvénytelen.",
    4105: "Válassza ki a listából a nyomtatót, amelynek konfigurációs adatait le szeretné kérni.",
    4106: "A [Közösségnév] értéke érvénytelen. Adjon meg [0]–[32] félszélességű alfanumerikus vagy katakana "
          "karaktert.",
    4201: "< &Vissza",
    4202: "&Tovább >",
    4203: "Befejezés",
    4204: "Mégse",
}

IT = {
    "caption": "Cerca stampante",
    "method_title": "Metodo di ricerca della stampante",
    "method_intro": "Impossibile identificare automaticamente la stampante dalla porta collegata.",
    "method_text": "Le informazioni sulla stampante si ottengono cercando le stampanti o specificando "
                   "l'indirizzo.\\n\\nSe è stato specificato un indirizzo di broadcast, la ricerca inizia quando "
                   "si sceglie [Avanti].",
    "broadcast": "Broad&cast",
    "specify": "Specifica &indirizzo",
    "details": "De&ttagli ricerca",
    "community_text": "Se è necessario impostare il nome di comunità, specificare il nome di comunità.",
    "community": "No&me comunità",
    "list_title": "Seleziona stampante",
    "list_intro": "Sono state rilevate in rete le seguenti stampanti.",
    "list_text": "Selezionare la stampante e scegliere [Fine].\\n\\nLe informazioni verranno ottenute dalla "
                 "stampante selezionata.",
    "list_label": "Stampanti trovate",
    "address_title": "Specifica indirizzo",
    "address_intro": "Specificare l'indirizzo della stampante.",
    "address_text": "Selezionare il protocollo, immettere l'indirizzo della stampante e scegliere [Fine].\\n"
                    "L'indirizzo è indicato nel [Rapporto di configurazione] stampato dalla stampante.",
    "by_name": "Nome stampante o indirizzo &IP",
    "now": "Ottieni subito le i&nformazioni",
    "details_caption": "Dettagli ricerca",
    "specify_broadcast": "Specifica indirizzo di br&oadcast",
    "part": "Parte %d",
    "cancel": "Annulla",
    "finder_caption": "Ricerca stampante",
    "finder_text": "Ricerca della stampante...",
    "retriever_caption": "Informazioni stampante",
    "retriever_text": "Lettura delle informazioni...",
    4001: "Avviso",
    4002: "Errore",
    4003: "Si è verificato un errore interno.",
    4004: "Errore interno. La memoria virtuale del computer potrebbe essere insufficiente.",
    4005: "Nessuna rete utilizzabile: impossibile ottenere le informazioni di configurazione.",
    4006: "Lo stato della stampante viene visualizzato in un browser Web.\\nNell'ambiente attuale del computer "
          "non è possibile visualizzare [Stato].\\nControllare le impostazioni di rete di Windows.",
    4101: "Impossibile ottenere informazioni dalla stampante selezionata.\\n\\nÈ possibile ottenerle in uno dei "
          "modi seguenti.\\n\\n\\u2022 Immettere direttamente l'indirizzo della stampante\\n\\u2022 "
          "Selezionare un'altra stampante rilevata",
    4102: "Impossibile ottenere informazioni dalla stampante all'indirizzo immesso.\\n\\nVerificare quanto "
          "segue.\\n\\n\\u2022 L'indirizzo immesso è corretto\\n\\u2022 La stampante è accesa\\n\\u2022 La "
          "stampante è collegata correttamente alla rete\\n\\u2022 Il modello è compatibile",
    4103: "Impossibile trovare la stampante [%s] in rete.",
    4104: "L'indirizzo specificato non è valido.",
    4105: "Selezionare dall'elenco la stampante da cui ottenere le informazioni di configurazione.",
    4106: "Valore non valido per [Nome comunità]. Specificare da [0] a [32] caratteri alfanumerici o katakana "
          "a metà larghezza.",
    4201: "< &Indietro",
    4202: "&Avanti >",
    4203: "Fine",
    4204: "Annulla",
}

PL = {
    "caption": "Wyszukaj drukarkę",
    "method_title": "Metoda wyszukiwania drukarki",
    "method_intro": "Nie można automatycznie rozpoznać drukarki na podstawie podłączonego portu.",
    "method_text": "Informacje o drukarce można uzyskać, wyszukując drukarki lub podając adres.\\n\\nJeśli podano "
                   "adres rozgłoszeniowy, wyszukiwanie rozpocznie się po wybraniu przycisku [Dalej].",
    "broadcast": "&Rozgłaszanie",
    "specify": "Podaj &adres",
    "details": "Opcje wy&szukiwania",
    "community_text": "Jeśli wymagana jest nazwa wspólnoty, podaj nazwę wspólnoty.",
    "community": "Nazwa wspól&noty",
    "list_title": "Wybierz drukarkę",
    "list_intro": "W sieci wykryto następujące drukarki.",
    "list_text": "Wybierz drukarkę, a następnie wybierz [Zakończ].\\n\\nInformacje zostaną pobrane z wybranej "
                 "drukarki.",
    "list_label": "Znalezione drukarki",
    "address_title": "Podaj adres",
    "address_intro": "Podaj adres drukarki.",
    "address_text": "Wybierz protokół, wpisz adres drukarki i wybierz [Zakończ].\\nAdres drukarki można "
                    "sprawdzić, drukując na drukarce [Raport konfiguracji].",
    "by_name": "Nazwa drukarki lub adres &IP",
    "now": "Pobierz informacje z drukarki &teraz",
    "details_caption": "Opcje wyszukiwania",
    "specify_broadcast": "Podaj adres r&ozgłoszeniowy",
    "part": "Część %d",
    "cancel": "Anuluj",
    "finder_caption": "Wyszukiwanie drukarki",
    "finder_text": "Wyszukiwanie drukarki...",
    "retriever_caption": "Pobieranie informacji o drukarce",
    "retriever_text": "Pobieranie informacji z drukarki...",
    4001: "Ostrzeżenie",
    4002: "Błąd",
    4003: "Wystąpił błąd wewnętrzny.",
    4004: "Błąd wewnętrzny. Możliwe, że komputerowi brakuje pamięci wirtualnej.",
    4005: "Brak dostępnej sieci, dlatego nie można pobrać informacji o konfiguracji.",
    4006: "Stan drukarki jest wyświetlany w przeglądarce internetowej.\\nW obecnym środowisku komputera nie "
          "można wyświetlić [Stan].\\nSprawdź ustawienia sieciowe systemu Windows.",
    4101: "Nie można pobrać informacji z wybranej drukarki.\\n\\nInformacje można czasem uzyskać w jeden z "
          "następujących sposobów.\\n\\n\\u2022 Wpisz bezpośrednio adres drukarki\\n\\u2022 Wybierz inną "
          "wykrytą drukarkę",
    4102: "Nie można pobrać informacji z drukarki o podanym adresie.\\n\\nSprawdź następujące elementy.\\n\\n"
          "\\u2022 Podany adres jest poprawny\\n\\u2022 Drukarka jest włączona\\n\\u2022 Drukarka jest "
          "prawidłowo podłączona do sieci\\n\\u2022 Model jest zgodny",
    4103: "Nie znaleziono drukarki [%s] w sieci.",
    4104: "Podany adres jest nieprawidłowy.",
    4105: "Wybierz z listy drukarkę, z której mają zostać pobrane informacje o konfiguracji.",
    4106: "Podano nieprawidłową wartość w polu [Nazwa wspólnoty]. Podaj od [0] do [32] znaków alfanumerycznych "
          "lub katakana o połówkowej szerokości.",
    4201: "< &Wstecz",
    4202: "&Dalej >",
    4203: "Zakończ",
    4204: "Anuluj",
}

PT_BR = {
    "caption": "Pesquisar impressora",
    "method_title": "Método de pesquisa da impressora",
    "method_intro": "Não foi possível identificar automaticamente a impressora pela porta conectada.",
    "method_text": "As informações da impressora podem ser obtidas pesquisando impressoras ou especificando o "
                   "endereço.\\n\\nSe um endereço de difusão tiver sido especificado, a pesquisa começará ao "
                   "selecionar [Avançar].",
    "broadcast": "&Difusão",
    "specify": "Especificar &endereço",
    "details": "De&talhes da pesquisa",
    "community_text": "Se for necessário definir o nome da comunidade, especifique o nome da comunidade.",
    "community": "No&me da comunidade",
    "list_title": "Selecionar impressora",
    "list_intro": "As seguintes impressoras foram detectadas na rede.",
    "list_text": "Selecione a impressora e selecione [Concluir].\\n\\nAs informações serão obtidas da impressora "
                 "selecionada.",
    "list_label": "Impressoras encontradas",
    "address_title": "Especificar endereço",
    "address_intro": "Especifique o endereço da impressora.",
    "address_text": "Selecione o protocolo, digite o endereço da impressora e selecione [Concluir].\\nO endereço "
                    "pode ser verificado imprimindo o [Relatório de configuração] na impressora.",
    "by_name": "Nome da impressora ou endereço &IP",
    "now": "Obter informações da impressora a&gora",
    "details_caption": "Detalhes da pesquisa",
    "specify_broadcast": "Especificar endereço de &difusão",
    "part": "Parte %d",
    "cancel": "Cancelar",
    "finder_caption": "Pesquisando impressora",
    "finder_text": "Pesquisando impressora...",
    "retriever_caption": "Obter informações da impressora",
    "retriever_text": "Obtendo informações da impressora...",
    4001: "Aviso",
    4002: "Erro",
    4003: "Ocorreu um erro interno.",
    4004: "Erro interno. A memória virtual do computador pode ser insuficiente.",
    4005: "Não há rede utilizável; as informações de configuração não podem ser obtidas.",
    4006: "O status da impressora é exibido em um navegador da Web.\\nNo ambiente atual do computador, não é "
          "possível exibir [Status].\\nVerifique as configurações de rede do Windows.",
    4101: "Não foi possível obter informações da impressora selecionada.\\n\\nÀs vezes, as informações podem "
          "ser obtidas de uma das formas a seguir.\\n\\n\\u2022 Digite diretamente o endereço da impressora"
          "\\n\\u2022 Selecione outra impressora detectada",
    4102: "Não foi possível obter informações da impressora no endereço digitado.\\n\\nVerifique o seguinte."
          "\\n\\n\\u2022 O endereço digitado está correto\\n\\u2022 A impressora está ligada\\n\\u2022 A "
          "impressora está conectada corretamente à rede\\n\\u2022 O modelo é compatível",
    4103: "A impressora [%s] não foi encontrada na rede.",
    4104: "O endereço especificado é inválido.",
    4105: "Selecione na lista a impressora da qual obter as informações de configuração.",
    4106: "Foi especificado um valor inválido para [Nome da comunidade]. Especifique de [0] a [32] caracteres "
          "alfanuméricos ou katakana de meia largura.",
    4201: "< &Voltar",
    4202: "&Avançar >",
    4203: "Concluir",
    4204: "Cancelar",
}

RO = {
    "caption": "Căutare imprimantă",
    "method_title": "Metoda de căutare a imprimantei",
    "method_intro": "Imprimanta nu a putut fi identificată automat de pe portul conectat.",
    "method_text": "Informațiile despre imprimantă se pot obține căutând imprimante sau specificând adresa."
                   "\\n\\nDacă s-a specificat o adresă de difuzare, căutarea începe după ce selectați "
                   "[Următorul].",
    "broadcast": "&Difuzare",
    "specify": "Specificare &adresă",
    "details": "De&talii căutare",
    "community_text": "Dacă este necesar un nume de comunitate, specificați numele de comunitate.",
    "community": "Nu&me comunitate",
    "list_title": "Selectare imprimantă",
    "list_intro": "Au fost detectate următoarele imprimante în rețea.",
    "list_text": "Selectați imprimanta, apoi selectați [Terminare].\\n\\nInformațiile vor fi obținute de la "
                 "imprimanta selectată.",
    "list_label": "Imprimante găsite",
    "address_title": "Specificare adresă",
    "address_intro": "Specificați adresa imprimantei.",
    "address_text": "Selectați protocolul, introduceți adresa imprimantei și selectați [Terminare].\\nAdresa "
                    "imprimantei se poate verifica tipărind [Raportul de configurare] de la imprimantă.",
    "by_name": "Nume imprimantă sau adresă &IP",
    "now": "Obține informații de la imprimantă acu&m",
    "details_caption": "Detalii căutare",
    "specify_broadcast": "Specificare adresă de &difuzare",
    "part": "Partea %d",
    "cancel": "Anulare",
    "finder_caption": "Căutare imprimantă",
    "finder_text": "Se caută imprimanta...",
    "retriever_caption": "Obținere informații imprimantă",
    "retriever_text": "Se obțin informațiile...",
    4001: "Avertisment",
    4002: "Eroare",
    4003: "A apărut o eroare internă.",
    4004: "Eroare internă. Este posibil ca memoria virtuală a computerului să fie insuficientă.",
    4005: "Nu există nicio rețea utilizabilă, deci informațiile de configurare nu pot fi obținute.",
    4006: "Starea imprimantei se vizualizează într-un browser web.\\nÎn mediul actual al computerului, [Stare] "
          "nu poate fi afișată.\\nVerificați setările de rețea Windows.",
    4101: "Nu s-au putut obține informații de la imprimanta selectată.\\n\\nUneori informațiile se pot obține "
          "în unul dintre modurile următoare.\\n\\n\\u2022 Introduceți direct adresa imprimantei\\n\\u2022 "
          "Selectați altă imprimantă detectată",
    4102: "Nu s-au putut obține informații de la imprimanta de la adresa introdusă.\\n\\nVerificați "
          "următoarele.\\n\\n\\u2022 Adresa introdusă este corectă\\n\\u2022 Imprimanta este pornită\\n"
          "\\u2022 Imprimanta este conectată corect la rețea\\n\\u2022 Modelul este compatibil",
    4103: "Imprimanta [%s] nu a fost găsită în rețea.",
    4104: "Adresa specificată nu este validă.",
    4105: "Selectați din listă imprimanta de la care se obțin informațiile de configurare.",
    4106: "S-a specificat o valoare nevalidă pentru [Nume comunitate]. Specificați între [0] și [32] caractere "
          "alfanumerice sau katakana de lățime înjumătățită.",
    4201: "< Îna&poi",
    4202: "Î&nainte >",
    4203: "Terminare",
    4204: "Anulare",
}

TH = {
    "caption": "ค้นหาเครื่องพิมพ์",
    "method_title": "วิธีการค้นหาเครื่องพิมพ์",
    "method_intro": "ไม่สามารถระบุเครื่องพิมพ์จากพอร์ตที่เชื่อมต่อได้โดยอัตโนมัติ",
    "method_text": "สามารถรับข้อมูลเครื่องพิมพ์ได้ โดยการค้นหาเครื่องพิมพ์ หรือโดยการระบุที่อยู่\\n\\n"
                   "ในกรณีที่ระบุที่อยู่บรอดคาสต์ไว้ การค้นหาเครื่องพิมพ์จะเริ่มขึ้น เมื่อเลือก [ถัดไป]",
    "broadcast": "บรอดคาสต์(&C)",
    "specify": "ระบุที่อยู่(&A)",
    "details": "รายละเอียดการค้นหา(&T)",
    "community_text": "ในกรณีที่จำเป็นต้องตั้งค่าชื่อคอมมูนิตี้ โปรดระบุชื่อคอมมูนิตี้",
    "community": "ชื่อคอมมูนิตี้(&M)",
    "list_title": "เลือกเครื่องพิมพ์",
    "list_intro": "ตรวจพบเครื่องพิมพ์ต่อไปนี้ในเครือข่าย",
    "list_text": "เลือกเครื่องพิมพ์ แล้วเลือก [เสร็จสิ้น]\\n\\nจะรับข้อมูลจากเครื่องพิมพ์ที่เลือก",
    "list_label": "เครื่องพิมพ์ที่ค้นพบ",
    "address_title": "ระบุที่อยู่",
    "address_intro": "ระบุที่อยู่ของเครื่องพิมพ์",
    "address_text": "เลือกโปรโตคอล ป้อนที่อยู่ของเครื่องพิมพ์ แล้วเลือก [เสร็จสิ้น]\\nตรวจสอบที่อยู่ของ"
                    "เครื่องพิมพ์ได้ โดยพิมพ์ [รายงานการกำหนดค่า] จากเครื่องพิมพ์",
    "by_name": "ชื่อเครื่องพิมพ์หรือที่อยู่ IP(&I)",
    "ipx": "IPX(&X)",
    "now": "รับข้อมูลจากเครื่องพิมพ์ทันที(&N)",
    "details_caption": "รายละเอียดการค้นหา",
    "specify_broadcast": "ระบุที่อยู่บรอดคาสต์(&O)",
    "part": "ส่วนที่ %d",
    "ok": "ตกลง",
    "cancel": "ยกเลิก",
    "finder_caption": "กำลังค้นหาเครื่องพิมพ์",
    "finder_text": "กำลังค้นหาเครื่องพิมพ์...",
    "retriever_caption": "รับข้อมูลเครื่องพิมพ์",
    "retriever_text": "กำลังรับข้อมูลจากเครื่องพิมพ์...",
    4001: "คำเตือน",
    4002: "ข้อผิดพลาด",
    4003: "เกิดข้อผิดพลาดภายใน",
    4004: "ข้อผิดพลาดภายใน หน่วยความจำเสมือนของคอมพิวเตอร์อาจไม่เพียงพอ",
    4005: "ไม่มีเครือข่ายที่ใช้ได้ จึงไม่สามารถรับข้อมูลการกำหนดค่าได้",
    4006: "การดูสถานะเครื่องพิมพ์ใช้เว็บเบราว์เซอร์\\nในสภาพแวดล้อมปัจจุบันของคอมพิวเตอร์ ไม่สามารถแสดง "
          "[สถานะ] ได้\\nโปรดตรวจสอบการตั้งค่าเครือข่ายของ Windows",
    4101: "ไม่สามารถรับข้อมูลจากเครื่องพิมพ์ที่เลือกได้\\n\\nอาจรับข้อมูลได้ด้วยวิธีใดวิธีหนึ่งต่อไปนี้\\n\\n"
          "\\u2022 ป้อนและระบุที่อยู่ของเครื่องพิมพ์โดยตรง\\n\\u2022 เลือกเครื่องพิมพ์อื่นที่ตรวจพบ",
    4102: "ไม่สามารถรับข้อมูลจากเครื่องพิมพ์ตามที่อยู่ที่ป้อนได้\\n\\nโปรดตรวจสอบสิ่งต่อไปนี้\\n\\n"
          "\\u2022 ที่อยู่ที่ป้อนถูกต้อง\\n\\u2022 เปิดเครื่องพิมพ์อยู่\\n\\u2022 เครื่องพิมพ์เชื่อมต่อกับ"
          "เครือข่ายอย่างถูกต้อง\\n\\u2022 รุ่นเข้ากันได้",
    4103: "ไม่พบเครื่องพิมพ์ [%s] ในเครือข่าย",
    4104: "ที่อยู่ที่ป้อนไม่ถูกต้อง",
    4105: "โปรดเลือกเครื่องพิมพ์ที่จะรับข้อมูลการกำหนดค่าจากรายการ",
    4106: "ค่าที่ระบุสำหรับ [ชื่อคอมมูนิตี้] ไม่ถูกต้อง โปรดระบุตัวอักษรและตัวเลขครึ่งความกว้าง "
          "หรือคาตาคานะครึ่งความกว้าง จำนวน [0] ถึง [32] ตัว",
    4201: "< ย้อนกลับ(&B)",
    4202: "ถัดไป(&N) >",
    4203: "เสร็จสิ้น",
    4204: "ยกเลิก",
}

TR = {
    "caption": "Yazıcı Ara",
    "method_title": "Yazıcı Arama Yöntemi",
    "method_intro": "Yazıcı, bağlı bağlantı noktasından otomatik olarak tanımlanamadı.",
    "method_text": "Yazıcı bilgileri, yazıcı aranarak veya adres belirtilerek alınabilir.\\n\\nYayın adresi "
                   "belirtilmişse yazıcı araması [İleri] seçildiğinde başlar.",
    "broadcast": "&Yayın",
    "specify": "&Adres Belirt",
    "details": "Arama Ayrın&tıları",
    "community_text": "Topluluk adı ayarı gerekiyorsa topluluk adını belirtin.",
    "community": "Topluluk A&dı",
    "list_title": "Yazıcı Seç",
    "list_intro": "Ağda aşağıdaki yazıcılar algılandı.",
    "list_text": "Yazıcıyı seçin ve [Son] düğmesini seçin.\\n\\nBilgiler seçilen yazıcıdan alınacaktır.",
    "list_label": "Bulunan Yazıcılar",
    "address_title": "Adres Belirt",
    "address_intro": "Yazıcı adresini belirtin.",
    "address_text": "Protokolü seçin, yazıcı adresini girin ve [Son] düğmesini seçin.\\nYazıcı adresi, "
                    "yazıcıdan [Yapılandırma Raporu] yazdırılarak öğrenilebilir.",
    "by_name": "Yazıcı Adı veya &IP Adresi",
    "now": "Bilgileri Yazıcıdan Şimdi &Al",
    "details_caption": "Arama Ayrıntıları",
    "specify_broadcast": "Yayın Adresi &Belirt",
    "part": "Bölüm %d",
    "ok": "Tamam",
    "cancel": "İptal",
    "finder_caption": "Yazıcı Aranıyor",
    "finder_text": "Yazıcı aranıyor...",
    "retriever_caption": "Yazıcı Bilgilerini Al",
    "retriever_text": "Yazıcıdan bilgi alınıyor...",
    4001: "Uyarı",
    4002: "Hata",
    4003: "Bir iç hata oluştu.",
    4004: "İç hata. Bilgisayarın sanal belleği yetersiz olabilir.",
    4005: "Kullanılabilir ağ olmadığından yapılandırma bilgileri alınamıyor.",
    4006: "Yazıcı durumu bir web tarayıcısında görüntülenir.\\nBilgisayarın geçerli ortamında [Durum] "
          "görüntülenemiyor.\\nWindows ağ ayarlarını denetleyin.",
    4101: "Seçilen yazıcıdan bilgi alınamadı.\\n\\nBilgiler aşağıdaki yöntemlerden biriyle alınabilir.\\n\\n"
          "\\u2022 Yazıcı adresini doğrudan girin\\n\\u2022 Algılanan başka bir yazıcı seçin",
    4102: "Girilen adresteki yazıcıdan bilgi alınamadı.\\n\\nAşağıdakileri denetleyin.\\n\\n\\u2022 Girilen "
          "adres doğru\\n\\u2022 Yazıcı açık\\n\\u2022 Yazıcı ağa doğru bağlı\\n\\u2022 Model uyumlu",
    4103: "[%s] yazıcısı ağda bulunamadı.",
    4104: "Girilen adres geçersiz.",
    4105: "Yapılandırma bilgilerinin alınacağı yazıcıyı listeden seçin.",
    4106: "[Topluluk Adı] için geçersiz bir değer belirtildi. Yarım genişlikte alfasayısal veya katakana "
          "karakterlerle [0] ile [32] karakter arasında belirtin.",
    4201: "< &Geri",
    4202: "İ&leri >",
    4203: "Son",
    4204: "İptal",
}

ID = {
    "caption": "Cari Printer",
    "method_title": "Metode Pencarian Printer",
    "method_intro": "Printer tidak dapat dikenali secara otomatis dari port yang tersambung.",
    "method_text": "Informasi printer dapat diperoleh dengan mencari printer atau dengan menentukan alamat."
                   "\\n\\nJika alamat siaran telah ditentukan, pencarian printer akan dimulai setelah "
                   "[Berikutnya] dipilih.",
    "broadcast": "&Siaran",
    "specify": "Tentukan &Alamat",
    "details": "Rincian Pen&carian",
    "community_text": "Jika pengaturan nama komunitas diperlukan, tentukan nama komunitas.",
    "community": "Na&ma Komunitas",
    "list_title": "Pilih Printer",
    "list_intro": "Printer berikut terdeteksi pada jaringan.",
    "list_text": "Pilih printer lalu pilih [Selesai].\\n\\nInformasi akan diperoleh dari printer yang dipilih.",
    "list_label": "Printer yang Ditemukan",
    "address_title": "Tentukan Alamat",
    "address_intro": "Tentukan alamat printer.",
    "address_text": "Pilih protokol, masukkan alamat printer, lalu pilih [Selesai].\\nAlamat printer dapat "
                    "diperiksa dengan mencetak [Laporan Konfigurasi] dari printer.",
    "by_name": "Nama Printer atau Alamat &IP",
    "now": "Ambil Informasi dari Printer Seka&rang",
    "details_caption": "Rincian Pencarian",
    "specify_broadcast": "Tentukan Alamat Si&aran",
    "part": "Bagian %d",
    "cancel": "Batal",
    "finder_caption": "Mencari Printer",
    "finder_text": "Mencari printer...",
    "retriever_caption": "Ambil Informasi Printer",
    "retriever_text": "Mengambil informasi dari printer...",
    4001: "Peringatan",
    4002: "Kesalahan",
    4003: "Terjadi kesalahan internal.",
    4004: "Kesalahan internal. Memori virtual komputer mungkin tidak mencukupi.",
    4005: "Tidak ada jaringan yang dapat digunakan, sehingga informasi konfigurasi tidak dapat diperoleh.",
    4006: "Status printer ditampilkan di browser web.\\nDengan lingkungan komputer saat ini, [Status] tidak "
          "dapat ditampilkan.\\nPeriksa pengaturan jaringan Windows.",
    4101: "Informasi tidak dapat diperoleh dari printer yang dipilih.\\n\\nInformasi terkadang dapat diperoleh "
          "dengan salah satu cara berikut.\\n\\n\\u2022 Masukkan alamat printer secara langsung\\n\\u2022 "
          "Pilih printer lain yang terdeteksi",
    4102: "Informasi tidak dapat diperoleh dari printer pada alamat yang dimasukkan.\\n\\nPeriksa hal berikut."
          "\\n\\n\\u2022 Alamat yang dimasukkan benar\\n\\u2022 Printer menyala\\n\\u2022 Printer tersambung "
          "dengan benar ke jaringan\\n\\u2022 Model kompatibel",
    4103: "Printer [%s] tidak ditemukan di jaringan.",
    4104: "Alamat yang dimasukkan tidak valid.",
    4105: "Pilih printer dari daftar untuk mengambil informasi konfigurasi.",
    4106: "Nilai yang tidak valid ditentukan untuk [Nama Komunitas]. Tentukan [0] hingga [32] karakter "
          "alfanumerik atau katakana lebar-setengah.",
    4201: "< &Kembali",
    4202: "&Berikutnya >",
    4203: "Selesai",
    4204: "Batal",
}

VI = {
    "caption": "Tìm máy in",
    "method_title": "Phương thức tìm máy in",
    "method_intro": "Không thể tự động xác định máy in từ cổng đã kết nối.",
    "method_text": "Có thể lấy thông tin máy in bằng cách tìm máy in hoặc chỉ định địa chỉ.\\n\\nNếu đã chỉ "
                   "định địa chỉ quảng bá, việc tìm máy in sẽ bắt đầu khi chọn [Tiếp].",
    "broadcast": "&Quảng bá",
    "specify": "Chỉ định đị&a chỉ",
    "details": "Chi &tiết tìm kiếm",
    "community_text": "Nếu cần thiết đặt tên cộng đồng, hãy chỉ định tên cộng đồng.",
    "community": "Tê&n cộng đồng",
    "list_title": "Chọn máy in",
    "list_intro": "Đã phát hiện các máy in sau trên mạng.",
    "list_text": "Chọn máy in rồi chọn [Hoàn tất].\\n\\nThông tin sẽ được lấy từ máy in đã chọn.",
    "list_label": "Máy in tìm thấy",
    "address_title": "Chỉ định địa chỉ",
    "address_intro": "Chỉ định địa chỉ máy in.",
    "address_text": "Chọn giao thức, nhập địa chỉ máy in rồi chọn [Hoàn tất].\\nCó thể kiểm tra địa chỉ máy "
                    "in bằng cách in [Báo cáo cấu hình] từ máy in.",
    "by_name": "Tên máy in hoặc địa chỉ &IP",
    "now": "Lấy thông tin từ máy in &ngay",
    "details_caption": "Chi tiết tìm kiếm",
    "specify_broadcast": "Chỉ định địa chỉ &quảng bá",
    "part": "Phần %d",
    "cancel": "Hủy",
    "finder_caption": "Đang tìm máy in",
    "finder_text": "Đang tìm máy in...",
    "retriever_caption": "Lấy thông tin máy in",
    "retriever_text": "Đang lấy thông tin từ máy in...",
    4001: "Cảnh báo",
    4002: "Lỗi",
    4003: "Đã xảy ra lỗi nội bộ.",
    4004: "Lỗi nội bộ. Có thể bộ nhớ ảo của máy tính không đủ.",
    4005: "Không có mạng khả dụng nên không thể lấy thông tin cấu hình.",
    4006: "Trạng thái máy in được xem bằng trình duyệt web.\\nVới môi trường máy tính hiện tại, không thể hiển "
          "thị [Trạng thái].\\nHãy kiểm tra cài đặt mạng của Windows.",
    4101: "Không thể lấy thông tin từ máy in đã chọn.\\n\\nCó thể lấy thông tin bằng một trong các cách sau."
          "\\n\\n\\u2022 Nhập trực tiếp địa chỉ máy in\\n\\u2022 Chọn một máy in khác đã phát hiện",
    4102: "Không thể lấy thông tin từ máy in tại địa chỉ đã nhập.\\n\\nHãy kiểm tra những điều sau.\\n\\n"
          "\\u2022 Địa chỉ đã nhập là đúng\\n\\u2022 Máy in đã bật\\n\\u2022 Máy in được kết nối đúng với mạng"
          "\\n\\u2022 Kiểu máy tương thích",
    4103: "Không tìm thấy máy in [%s] trên mạng.",
    4104: "Địa chỉ đã nhập không hợp lệ.",
    4105: "Hãy chọn từ danh sách máy in cần lấy thông tin cấu hình.",
    4106: "Đã chỉ định giá trị không hợp lệ cho [Tên cộng đồng]. Hãy chỉ định từ [0] đến [32] ký tự chữ số "
          "hoặc katakana nửa độ rộng.",
    4201: "< &Quay lại",
    4202: "&Tiếp >",
    4203: "Hoàn tất",
    4204: "Hủy",
}

ES = {
    "caption": "Buscar impresora",
    "method_title": "Método de búsqueda de la impresora",
    "method_intro": "No se pudo identificar automáticamente la impresora desde el puerto conectado.",
    "method_text": "La información de la impresora puede obtenerse buscando impresoras o especificando la "
                   "dirección.\\n\\nSi se ha especificado una dirección de difusión, la búsqueda comenzará al "
                   "seleccionar [Siguiente].",
    "broadcast": "Di&fusión",
    "specify": "Especificar &dirección",
    "details": "De&talles de búsqueda",
    "community_text": "Si es necesario configurar el nombre de comunidad, especifique el nombre de comunidad.",
    "community": "No&mbre de comunidad",
    "list_title": "Seleccionar impresora",
    "list_intro": "Se detectaron las siguientes impresoras en la red.",
    "list_text": "Seleccione la impresora y seleccione [Finalizar].\\n\\nSe obtendrá la información de la "
                 "impresora seleccionada.",
    "list_label": "Impresoras encontradas",
    "address_title": "Especificar dirección",
    "address_intro": "Especifique la dirección de la impresora.",
    "address_text": "Seleccione el protocolo, escriba la dirección de la impresora y seleccione [Finalizar]."
                    "\\nLa dirección se puede comprobar imprimiendo el [Informe de configuración] en la "
                    "impresora.",
    "by_name": "Nombre de impresora o dirección &IP",
    "now": "Obtener información de la impresora a&hora",
    "details_caption": "Detalles de búsqueda",
    "specify_broadcast": "Especificar dirección de dif&usión",
    "part": "Parte %d",
    "ok": "Aceptar",
    "cancel": "Cancelar",
    "finder_caption": "Buscando una impresora",
    "finder_text": "Buscando la impresora...",
    "retriever_caption": "Obtener información de la impresora",
    "retriever_text": "Obteniendo información...",
    4001: "Advertencia",
    4002: "Error",
    4003: "Se produjo un error interno.",
    4004: "Error interno. Es posible que la memoria virtual del equipo sea insuficiente.",
    4005: "No hay ninguna red utilizable; no se puede obtener la información de configuración.",
    4006: "El estado de la impresora se muestra en un explorador web.\\nEn el entorno actual del equipo no se "
          "puede mostrar [Estado].\\nCompruebe la configuración de red de Windows.",
    4101: "No se pudo obtener información de la impresora seleccionada.\\n\\nA veces se puede obtener de una de "
          "estas formas.\\n\\n\\u2022 Escribir directamente la dirección de la impresora\\n\\u2022 "
          "Seleccionar otra impresora detectada",
    4102: "No se pudo obtener información de la impresora en la dirección escrita.\\n\\nCompruebe lo siguiente."
          "\\n\\n\\u2022 La dirección escrita es correcta\\n\\u2022 La impresora está encendida\\n\\u2022 La "
          "impresora está bien conectada a la red\\n\\u2022 El modelo es compatible",
    4103: "No se encontró la impresora [%s] en la red.",
    4104: "La dirección especificada no es válida.",
    4105: "Seleccione en la lista la impresora de la que obtener la información de configuración.",
    4106: "Se especificó un valor no válido para [Nombre de comunidad]. Especifique de [0] a [32] caracteres "
          "alfanuméricos o katakana de ancho medio.",
    4201: "< &Atrás",
    4202: "&Siguiente >",
    4203: "Finalizar",
    4204: "Cancelar",
}

# (language id, texts), in the order of the ids.
LANGUAGES = [(1029, CS), (1032, EL), (1038, HU), (1040, IT), (1045, PL), (1046, PT_BR), (1048, RO), (1054, TH),
             (1055, TR), (1057, ID), (1066, VI), (3082, ES)]
