<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>TAboutLink</name>
    <message>
        <source>Link: Enter opens it</source>
        <translation>Enlace: Intro lo abre</translation>
    </message>
</context>
<context>
    <name>TBulkPreviewModel</name>
    <message>
        <source>ok</source>
        <translation>correcto</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>Dirección MAC</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Comprobación</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Resultado</translation>
    </message>
</context>
<context>
    <name>TConfigForm</name>
    <message>
        <source>Properties</source>
        <translation>Propiedades</translation>
    </message>
    <message>
        <source> Use the following IP Address </source>
        <translation> Usar la siguiente dirección IP </translation>
    </message>
    <message>
        <source>DHCP :</source>
        <translation>DHCP :</translation>
    </message>
    <message>
        <source>IP Address :</source>
        <translation>Dirección IP :</translation>
    </message>
    <message>
        <source>Subnet Mask :</source>
        <translation>Máscara de subred :</translation>
    </message>
    <message>
        <source>Gateway :</source>
        <translation>Puerta de enlace :</translation>
    </message>
    <message>
        <source>DNS1 :</source>
        <translation>DNS1 :</translation>
    </message>
    <message>
        <source>DNS2 :</source>
        <translation>DNS2 :</translation>
    </message>
    <message>
        <source> Version </source>
        <translation> Versión </translation>
    </message>
    <message>
        <source>Version :</source>
        <translation>Versión :</translation>
    </message>
    <message>
        <source> Configuration </source>
        <translation> Configuración </translation>
    </message>
    <message>
        <source>Lumiro authorized :</source>
        <translation>Lumiro autorizado :</translation>
    </message>
    <message>
        <source>HTTPS Access :</source>
        <translation>Acceso HTTPS :</translation>
    </message>
    <message>
        <source>HTTP Access :</source>
        <translation>Acceso HTTP :</translation>
    </message>
    <message>
        <source>HTTP Port Number :</source>
        <translation>Número de puerto HTTP :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Whether the device takes its address from a DHCP server</source>
        <translation>Si el dispositivo obtiene su dirección de un servidor DHCP</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>The device&apos;s firmware version</source>
        <translation>La versión de firmware del dispositivo</translation>
    </message>
    <message>
        <source>Lumiro authorized</source>
        <translation>Lumiro autorizado</translation>
    </message>
    <message>
        <source>HTTPS Access</source>
        <translation>Acceso HTTPS</translation>
    </message>
    <message>
        <source>HTTP Access</source>
        <translation>Acceso HTTP</translation>
    </message>
    <message>
        <source>HTTP Port Number</source>
        <translation>Número de puerto HTTP</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Máscara de subred</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Puerta de enlace</translation>
    </message>
    <message>
        <source>DNS1</source>
        <translation>DNS1</translation>
    </message>
    <message>
        <source>DNS2</source>
        <translation>DNS2</translation>
    </message>
</context>
<context>
    <name>TConfigureDevicesForm</name>
    <message>
        <source>Configure devices</source>
        <translation>Configurar dispositivos</translation>
    </message>
    <message>
        <source> Settings for every selected device </source>
        <translation> Ajustes para cada dispositivo seleccionado </translation>
    </message>
    <message>
        <source>First IP address :</source>
        <translation>Primera dirección IP :</translation>
    </message>
    <message>
        <source>leave unchanged</source>
        <translation>dejar sin cambios</translation>
    </message>
    <message>
        <source>Subnet mask :</source>
        <translation>Máscara de subred :</translation>
    </message>
    <message>
        <source>Gateway :</source>
        <translation>Puerta de enlace :</translation>
    </message>
    <message>
        <source>DNS 1 :</source>
        <translation>DNS 1 :</translation>
    </message>
    <message>
        <source>DNS 2 :</source>
        <translation>DNS 2 :</translation>
    </message>
    <message>
        <source>DHCP :</source>
        <translation>DHCP :</translation>
    </message>
    <message>
        <source>Leave unchanged</source>
        <translation>Dejar sin cambios</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Activado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>HTTP port :</source>
        <translation>Puerto HTTP :</translation>
    </message>
    <message>
        <source>Access :</source>
        <translation>Acceso :</translation>
    </message>
    <message>
        <source>HTTP</source>
        <translation>HTTP</translation>
    </message>
    <message>
        <source>HTTPS</source>
        <translation>HTTPS</translation>
    </message>
    <message>
        <source>Preview (the IP address counts up in the grid&apos;s order) :</source>
        <translation>Vista previa (la dirección IP aumenta según el orden de la tabla) :</translation>
    </message>
    <message>
        <source>Save Report...</source>
        <translation>Guardar informe...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation>Guardar informe</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Archivos CSV (*.csv)</translation>
    </message>
    <message>
        <source>The outcomes of the devices are not saved. Save the report first?</source>
        <translation>Los resultados de los dispositivos no se han guardado. ¿Desea guardar primero el informe?</translation>
    </message>
    <message>
        <source>Configure devices (%1)</source>
        <translation>Configurar dispositivos (%1)</translation>
    </message>
    <message>
        <source>First IP address</source>
        <translation>Primera dirección IP</translation>
    </message>
    <message>
        <source>Subnet mask</source>
        <translation>Máscara de subred</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Puerta de enlace</translation>
    </message>
    <message>
        <source>DNS 1</source>
        <translation>DNS 1</translation>
    </message>
    <message>
        <source>DNS 2</source>
        <translation>DNS 2</translation>
    </message>
    <message>
        <source>Stopping: nothing more is sent; confirming the settings sent...</source>
        <translation>Deteniendo: no se envía nada más; confirmando los ajustes enviados...</translation>
    </message>
    <message>
        <source>Sending the settings and scanning to confirm them...</source>
        <translation>Enviando los ajustes y escaneando para confirmarlos...</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n devices Applied in %2 s.</source>
        <translation>
            <numerusform>%1 de %n dispositivo aplicado en %2 s.</numerusform>
            <numerusform>%1 de %n dispositivos aplicados en %2 s.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a setting to change.</source>
        <translation>Elija un ajuste para cambiar.</translation>
    </message>
    <message>
        <source>Apply is refused while %1 of the devices are flagged.</source>
        <translation>No se puede aplicar mientras %1 de los dispositivos estén señalados.</translation>
    </message>
    <message numerus="yes">
        <source>Ready: %n devices.</source>
        <translation>
            <numerusform>Listo: %n dispositivo.</numerusform>
            <numerusform>Listo: %n dispositivos.</numerusform>
        </translation>
    </message>
    <message>
        <source>First IP address: leave unchanged</source>
        <translation>Primera dirección IP: dejar sin cambios</translation>
    </message>
    <message>
        <source>Subnet mask: leave unchanged</source>
        <translation>Máscara de subred: dejar sin cambios</translation>
    </message>
    <message>
        <source>Gateway: leave unchanged</source>
        <translation>Puerta de enlace: dejar sin cambios</translation>
    </message>
    <message>
        <source>DNS 1: leave unchanged</source>
        <translation>DNS 1: dejar sin cambios</translation>
    </message>
    <message>
        <source>DNS 2: leave unchanged</source>
        <translation>DNS 2: dejar sin cambios</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>HTTP port</source>
        <translation>Puerto HTTP</translation>
    </message>
    <message>
        <source>HTTP port: leave unchanged</source>
        <translation>Puerto HTTP: dejar sin cambios</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Acceso</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>The settings each selected device will get, in the grid&apos;s order</source>
        <translation>La configuración que recibirá cada dispositivo seleccionado, en el orden de la tabla</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
</context>
<context>
    <name>TCoreText</name>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>Dirección MAC</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En espera</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Enviando</translation>
    </message>
    <message>
        <source>Waiting end of programming</source>
        <translation>Esperando el fin de la programación</translation>
    </message>
    <message>
        <source>Restarting</source>
        <translation>Reiniciando</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Omitido</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Verificado</translation>
    </message>
    <message>
        <source>Unexpected version</source>
        <translation>Versión inesperada</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>De vuelta</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Sin cambios</translation>
    </message>
    <message>
        <source>Not seen again</source>
        <translation>No se ha vuelto a ver</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fallido</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Enviado</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>No iniciado</translation>
    </message>
    <message>
        <source>Applied</source>
        <translation>Aplicado</translation>
    </message>
    <message>
        <source>Not confirmed</source>
        <translation>No confirmado</translation>
    </message>
    <message>
        <source>Confirming</source>
        <translation>Confirmando</translation>
    </message>
    <message>
        <source>Replaced</source>
        <translation>Reemplazado</translation>
    </message>
    <message>
        <source>Address conflict</source>
        <translation>Conflicto de direcciones</translation>
    </message>
    <message>
        <source>MAC Address already in use!</source>
        <translation>¡Dirección MAC ya en uso!</translation>
    </message>
    <message>
        <source>Device not responding</source>
        <translation>El dispositivo no responde</translation>
    </message>
    <message>
        <source>File %s not found!</source>
        <translation>¡No se encontró el archivo %s!</translation>
    </message>
    <message>
        <source>Transfert Error: %s</source>
        <translation>Error de transferencia: %s</translation>
    </message>
    <message>
        <source>Connection Error: %s</source>
        <translation>Error de conexión: %s</translation>
    </message>
    <message>
        <source>%s : Logins must be different!</source>
        <translation>%s : ¡Los inicios de sesión deben ser distintos!</translation>
    </message>
    <message>
        <source>Verify Error</source>
        <translation>Error de verificación</translation>
    </message>
    <message>
        <source>Config file not compatible with destination device</source>
        <translation>Archivo de configuración no compatible con el dispositivo de destino</translation>
    </message>
    <message>
        <source>File must be *.image.bin or *.rom.bin</source>
        <translation>El archivo debe ser *.image.bin o *.rom.bin</translation>
    </message>
    <message>
        <source>File must be *.bin</source>
        <translation>El archivo debe ser *.bin</translation>
    </message>
    <message>
        <source>File must be *.bin or *.cfg</source>
        <translation>El archivo debe ser *.bin o *.cfg</translation>
    </message>
    <message>
        <source>File must be *.zip or *.gz</source>
        <translation>El archivo debe ser *.zip o *.gz</translation>
    </message>
    <message>
        <source>No file chosen.</source>
        <translation>No se ha elegido ningún archivo.</translation>
    </message>
    <message>
        <source>The run was stopped before its turn.</source>
        <translation>La ejecución se detuvo antes de su turno.</translation>
    </message>
    <message>
        <source>Not verified: the run was cancelled.</source>
        <translation>No verificado: la ejecución se canceló.</translation>
    </message>
    <message>
        <source>The upload could not be started.</source>
        <translation>No se pudo iniciar la carga.</translation>
    </message>
    <message>
        <source>Not verified after the restart.</source>
        <translation>No verificado tras el reinicio.</translation>
    </message>
    <message>
        <source>CAUTION: You selected the function to update the firmware.<byte value="xd"/>
By updating your firmware, your are taking a risk of flash failure.<byte value="xd"/>
<byte value="xd"/>
If your firmware is working stable, and there are no major bugs<byte value="xd"/>
that had been fixed by a later revision, we recommend that you<byte value="xd"/>
DO NOT try to upgrade your current version.</source>
        <translation>PRECAUCIÓN: ha seleccionado la función de actualización del firmware.<byte value="xd"/>
Al actualizar el firmware, corre el riesgo de un fallo de la memoria flash.<byte value="xd"/>
<byte value="xd"/>
Si su firmware funciona de forma estable y no hay errores importantes<byte value="xd"/>
corregidos en una revisión posterior, le recomendamos<byte value="xd"/>
NO intentar actualizar su versión actual.</translation>
    </message>
</context>
<context>
    <name>TDeviceActions</name>
    <message>
        <source>Properties, or select them all and press F7 for Configure devices</source>
        <translation>Propiedades, o selecciónelos todos y pulse F7 para Configurar dispositivos</translation>
    </message>
    <message>
        <source>The Dropbear start</source>
        <translation>El inicio de Dropbear</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>An upload</source>
        <translation>Una carga</translation>
    </message>
</context>
<context>
    <name>TDeviceTableModel</name>
    <message>
        <source>%1: %2 devices answer from %3</source>
        <translation>%1: %2 dispositivos responden desde %3</translation>
    </message>
    <message>
        <source>Not answering</source>
        <translation>No responde</translation>
    </message>
    <message>
        <source>Not answering: %1</source>
        <translation>No responde: %1</translation>
    </message>
</context>
<context>
    <name>TErrorBox</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>TFileNameEdit</name>
    <message>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>Browse for %1</source>
        <translation>Examinar: %1</translation>
    </message>
</context>
<context>
    <name>TFleetTableModel</name>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Firmware before</source>
        <translation>Firmware anterior</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Firmware after</source>
        <translation>Firmware posterior</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source> About ...</source>
        <translation> Acerca de ...</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Versión </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Could not open %1 in the web browser.</source>
        <translation>No se pudo abrir %1 en el navegador web.</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Escanear</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Configurar</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Administration</source>
        <translation>Administración</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Print MAC Address</source>
        <translation>Imprimir dirección MAC</translation>
    </message>
    <message>
        <source>Start Dropbear</source>
        <translation>Iniciar Dropbear</translation>
    </message>
    <message>
        <source>Save List As...</source>
        <translation>Guardar lista como...</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>Show only the devices whose name, type or addresses hold this text</source>
        <translation>Mostrar solo los dispositivos cuyo nombre, tipo o direcciones contienen este texto</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>The devices found by the last scan, one a row</source>
        <translation>Los dispositivos encontrados en el último escaneo, uno por fila</translation>
    </message>
</context>
<context>
    <name>TFormWarning</name>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Actualizar</translation>
    </message>
</context>
<context>
    <name>THistoryDialog</name>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>&amp;Device:</source>
        <translation>&amp;Dispositivo:</translation>
    </message>
    <message>
        <source>Show only what was done to or seen of this device</source>
        <translation>Mostrar solo lo que se hizo en este dispositivo o se vio de él</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Eventos</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Técnico</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Dialog buttons</source>
        <translation>Botones del cuadro de diálogo</translation>
    </message>
    <message>
        <source>All devices</source>
        <translation>Todos los dispositivos</translation>
    </message>
</context>
<context>
    <name>TIPEdit</name>
    <message>
        <source>%1 is not a valid entry. Please specify a value between 0 and 255 for this field.</source>
        <translation>%1 no es una entrada válida. Especifique un valor entre 0 y 255 para este campo.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>%1, part %2 of %3</source>
        <translation>%1, parte %2 de %3</translation>
    </message>
</context>
<context>
    <name>TLabelPrinter</name>
    <message>
        <source>it is a folder</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permiso denegado</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>la carpeta &quot;%1&quot; no existe</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; cannot start the label.</source>
        <translation>La impresora &quot;%1&quot; no puede iniciar la etiqueta.</translation>
    </message>
    <message>
        <source>The print job of the label was aborted.</source>
        <translation>Se canceló el trabajo de impresión de la etiqueta.</translation>
    </message>
    <message>
        <source>The label could not be sent to the printer &quot;%1&quot;.</source>
        <translation>No se pudo enviar la etiqueta a la impresora &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>No printer is installed: the label cannot be printed.</source>
        <translation>No hay ninguna impresora instalada: no se puede imprimir la etiqueta.</translation>
    </message>
    <message>
        <source>No default printer is set: the label cannot be printed.</source>
        <translation>No hay ninguna impresora predeterminada: no se puede imprimir la etiqueta.</translation>
    </message>
    <message>
        <source>The PDF &quot;%1&quot; cannot be written: %2</source>
        <translation>No se puede escribir el PDF &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>MAC File</source>
        <translation>Archivo MAC</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>The language changes at the next start.</source>
        <translation>El idioma cambia en el próximo inicio.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Técnico</translation>
    </message>
    <message>
        <source>The name recorded with every change made at a site, and printed on its report</source>
        <translation>El nombre que se registra con cada cambio realizado en un sitio y se imprime en su informe</translation>
    </message>
</context>
<context>
    <name>TReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>Dirección MAC</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Sitio</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Ajuste</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Actual</translation>
    </message>
    <message>
        <source>Replacement</source>
        <translation>Reemplazo</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Replace %1</source>
        <translation>Reemplazar %1</translation>
    </message>
    <message>
        <source>%1 (%2, %3) at %4 is replaced by:</source>
        <translation>%1 (%2, %3) en %4 se reemplaza por:</translation>
    </message>
    <message>
        <source>remembered</source>
        <translation>recordado</translation>
    </message>
    <message>
        <source>new</source>
        <translation>nuevo</translation>
    </message>
    <message>
        <source>No answering device is of the type %1: plug the replacement in and scan again.</source>
        <translation>Ningún dispositivo que responde es del tipo %1: conecte el dispositivo de reemplazo y vuelva a escanear.</translation>
    </message>
    <message>
        <source>Not possible: </source>
        <translation>No es posible: </translation>
    </message>
    <message>
        <source>(kept: not remembered)</source>
        <translation>(se conserva: no recordado)</translation>
    </message>
    <message>
        <source>Apply gives %1 these settings and looks for it at %2.</source>
        <translation>Aplicar asigna estos ajustes a %1 y lo busca en %2.</translation>
    </message>
    <message>
        <source>Sending the settings to %1...</source>
        <translation>Enviando los ajustes a %1...</translation>
    </message>
    <message>
        <source>Scanning for %1 at %2...</source>
        <translation>Buscando %1 en %2...</translation>
    </message>
    <message>
        <source>Replaced: %1 answers at %2 with the settings of %3.</source>
        <translation>Reemplazado: %1 responde en %2 con los ajustes de %3.</translation>
    </message>
    <message>
        <source>The answering devices that may take the old device&apos;s place</source>
        <translation>Los dispositivos que responden y pueden ocupar el lugar del dispositivo antiguo</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>The settings the chosen device will get beside its current ones</source>
        <translation>La configuración que recibirá el dispositivo elegido, junto a la actual</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
</context>
<context>
    <name>TSaveListDialog</name>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Archivos CSV (*.csv)</translation>
    </message>
    <message>
        <source>JSON files (*.json)</source>
        <translation>Archivos JSON (*.json)</translation>
    </message>
    <message>
        <source>Save List As</source>
        <translation>Guardar lista como</translation>
    </message>
</context>
<context>
    <name>TScanSummaryText</name>
    <message>
        <source>1 device</source>
        <translation>1 dispositivo</translation>
    </message>
    <message numerus="yes">
        <source>%n devices</source>
        <translation>
            <numerusform>%n dispositivo</numerusform>
            <numerusform>%n dispositivos</numerusform>
        </translation>
    </message>
    <message>
        <source>1 answer</source>
        <translation>1 respuesta</translation>
    </message>
    <message numerus="yes">
        <source>%n answers</source>
        <translation>
            <numerusform>%n respuesta</numerusform>
            <numerusform>%n respuestas</numerusform>
        </translation>
    </message>
    <message>
        <source>No device answered</source>
        <translation>Ningún dispositivo respondió</translation>
    </message>
    <message>
        <source>%1 of the %2 edition ignored</source>
        <translation>%1 de la edición %2 ignoradas</translation>
    </message>
    <message>
        <source>1 answer of an unknown device type</source>
        <translation>1 respuesta de un tipo de dispositivo desconocido</translation>
    </message>
    <message numerus="yes">
        <source>%n answers of unknown device types</source>
        <translation>
            <numerusform>%n respuesta de un tipo de dispositivo desconocido</numerusform>
            <numerusform>%n respuestas de tipos de dispositivo desconocidos</numerusform>
        </translation>
    </message>
    <message>
        <source>1 malformed datagram</source>
        <translation>1 datagrama mal formado</translation>
    </message>
    <message numerus="yes">
        <source>%n malformed datagrams</source>
        <translation>
            <numerusform>%n datagrama mal formado</numerusform>
            <numerusform>%n datagramas mal formados</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 in address conflict</source>
        <translation>%1 en conflicto de direcciones</translation>
    </message>
    <message>
        <source>1 answer of a listed device from another address</source>
        <translation>1 respuesta de un dispositivo listado desde otra dirección</translation>
    </message>
    <message numerus="yes">
        <source>%n answers of listed devices from other addresses</source>
        <translation>
            <numerusform>%n respuesta de un dispositivo listado desde otra dirección</numerusform>
            <numerusform>%n respuestas de dispositivos listados desde otras direcciones</numerusform>
        </translation>
    </message>
    <message>
        <source>at least %1 and %2</source>
        <translation>al menos %1 y %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 y %2 más</translation>
    </message>
    <message>
        <source>%1 set aside from %2 (%3): beyond the scan&apos;s limits</source>
        <translation>%1 descartadas de %2 (%3): fuera de los límites del escaneo</translation>
    </message>
    <message>
        <source>1 host</source>
        <translation>1 host</translation>
    </message>
    <message numerus="yes">
        <source>%n hosts</source>
        <translation>
            <numerusform>%n host</numerusform>
            <numerusform>%n hosts</numerusform>
        </translation>
    </message>
    <message>
        <source>sent from %1</source>
        <translation>enviado desde %1</translation>
    </message>
    <message>
        <source>. The firewall must let UDP port 52389 in and out.</source>
        <translation>. El cortafuegos debe permitir la entrada y salida por el puerto UDP 52389.</translation>
    </message>
</context>
<context>
    <name>TSiteController</name>
    <message>
        <source>Open List...</source>
        <translation>Abrir lista...</translation>
    </message>
    <message>
        <source>New Site...</source>
        <translation>Nuevo sitio...</translation>
    </message>
    <message>
        <source>Open Site...</source>
        <translation>Abrir sitio...</translation>
    </message>
    <message>
        <source>Save Site As...</source>
        <translation>Guardar sitio como...</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Abrir reciente</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Olvidar</translation>
    </message>
    <message>
        <source>Remove the device from the site</source>
        <translation>Quitar el dispositivo del sitio</translation>
    </message>
    <message>
        <source>Replace with...</source>
        <translation>Reemplazar por...</translation>
    </message>
    <message>
        <source>Give a device that answers this one&apos;s settings, as its replacement</source>
        <translation>Dar los ajustes de este dispositivo a otro que responde, como su reemplazo</translation>
    </message>
    <message>
        <source>&amp;Watch</source>
        <translation>&amp;Vigilar</translation>
    </message>
    <message>
        <source>Scan again and again, marking devices that appear, go or change</source>
        <translation>Escanear una y otra vez, marcando los dispositivos que aparecen, desaparecen o cambian</translation>
    </message>
    <message>
        <source>Clear Marks</source>
        <translation>Borrar marcas</translation>
    </message>
    <message>
        <source>Start the marks of new and changed devices afresh</source>
        <translation>Reiniciar las marcas de dispositivos nuevos y cambiados</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source> &quot;%1&quot; was not opened, so that this site keeps what it could not save yet.</source>
        <translation> No se abrió &quot;%1&quot;, para que este sitio conserve lo que aún no pudo guardar.</translation>
    </message>
    <message>
        <source> Close all the same? What it could not take is lost.</source>
        <translation> ¿Cerrar de todos modos? Se perderá lo que no pudo recoger.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Own site</source>
        <translation>Sitio propio</translation>
    </message>
    <message>
        <source>Site files (*.json)</source>
        <translation>Archivos de sitio (*.json)</translation>
    </message>
    <message>
        <source>Open List</source>
        <translation>Abrir lista</translation>
    </message>
    <message>
        <source>Device lists (*.csv *.json)</source>
        <translation>Listas de dispositivos (*.csv *.json)</translation>
    </message>
    <message>
        <source>Open Site</source>
        <translation>Abrir sitio</translation>
    </message>
    <message>
        <source>Save Site As</source>
        <translation>Guardar sitio como</translation>
    </message>
    <message>
        <source>New Site</source>
        <translation>Nuevo sitio</translation>
    </message>
    <message>
        <source>Name of the site:</source>
        <translation>Nombre del sitio:</translation>
    </message>
    <message>
        <source>The folder of the sites, %1, cannot be made: the site &quot;%2&quot; was not created.</source>
        <translation>No se puede crear la carpeta de los sitios, %1: no se creó el sitio &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>A site is kept in %1 already: open it with File &gt; Open Site, or give the new site another name.</source>
        <translation>Ya hay un sitio guardado en %1: ábralo con Archivo &gt; Abrir sitio o dé otro nombre al nuevo sitio.</translation>
    </message>
    <message>
        <source>this site</source>
        <translation>este sitio</translation>
    </message>
    <message>
        <source>the site &quot;%1&quot;</source>
        <translation>el sitio &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Forget %1 (%2)? It is removed from %3; a scan that finds it again remembers it anew.</source>
        <translation>¿Olvidar %1 (%2)? Se quitará de %3; un escaneo que lo vuelva a encontrar lo recordará de nuevo.</translation>
    </message>
    <message>
        <source>A replacement is recorded in the site&apos;s file, and this site is kept in none: save it with File &gt; Save Site As first. Nothing was sent.</source>
        <translation>Un reemplazo se registra en el archivo del sitio, y este sitio no está guardado en ningún archivo: guárdelo primero con Archivo &gt; Guardar sitio como. No se envió nada.</translation>
    </message>
    <message>
        <source> Nothing was sent.</source>
        <translation> No se envió nada.</translation>
    </message>
    <message>
        <source>Watching every %1 s</source>
        <translation>Vigilando cada %1 s</translation>
    </message>
    <message>
        <source>Watch stopped: the scan failed</source>
        <translation>Vigilancia detenida: el escaneo falló</translation>
    </message>
    <message>
        <source>Watch %1: the scan failed: %2; trying again in %3 s</source>
        <translation>Vigilancia %1: el escaneo falló: %2; nuevo intento en %3 s</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>appeared </source>
        <translation>apareció </translation>
    </message>
    <message>
        <source>New device: </source>
        <translation>Nuevo dispositivo: </translation>
    </message>
    <message>
        <source>gone </source>
        <translation>desapareció </translation>
    </message>
    <message>
        <source>Device gone: </source>
        <translation>Dispositivo desaparecido: </translation>
    </message>
    <message>
        <source>changed </source>
        <translation>cambió </translation>
    </message>
    <message>
        <source>Watching: no change at %1</source>
        <translation>Vigilando: sin cambios a las %1</translation>
    </message>
    <message>
        <source>Watch %1: %2</source>
        <translation>Vigilancia %1: %2</translation>
    </message>
</context>
<context>
    <name>TSitePapers</name>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Historial</translation>
    </message>
    <message>
        <source>What was done at the site, newest first</source>
        <translation>Lo que se hizo en el sitio, lo más reciente primero</translation>
    </message>
    <message>
        <source>Site &amp;Report...</source>
        <translation>&amp;Informe del sitio...</translation>
    </message>
    <message>
        <source>The site&apos;s devices and what this visit changed, to print or save for the customer</source>
        <translation>Los dispositivos del sitio y lo que cambió esta visita, para imprimir o guardar para el cliente</translation>
    </message>
    <message>
        <source>Own site</source>
        <translation>Sitio propio</translation>
    </message>
</context>
<context>
    <name>TSiteReportDialog</name>
    <message>
        <source>Site Report</source>
        <translation>Informe del sitio</translation>
    </message>
    <message>
        <source>Changes &amp;since:</source>
        <translation>Cambios &amp;desde:</translation>
    </message>
    <message>
        <source>The report lists the changes made from the start of this day on</source>
        <translation>El informe enumera los cambios realizados desde el inicio de este día</translation>
    </message>
    <message>
        <source>Changes since</source>
        <translation>Cambios desde</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>Print the report on paper</source>
        <translation>Imprimir el informe en papel</translation>
    </message>
    <message>
        <source>Save as P&amp;DF...</source>
        <translation>Guardar como PD&amp;F...</translation>
    </message>
    <message>
        <source>Save the report as a PDF file</source>
        <translation>Guardar el informe como archivo PDF</translation>
    </message>
    <message>
        <source>Save as &amp;HTML...</source>
        <translation>Guardar como &amp;HTML...</translation>
    </message>
    <message>
        <source>Save the report as one web page, its pictures inside</source>
        <translation>Guardar el informe como una sola página web, con las imágenes incluidas</translation>
    </message>
    <message>
        <source>Report preview</source>
        <translation>Vista previa del informe</translation>
    </message>
    <message>
        <source>Dialog buttons</source>
        <translation>Botones del cuadro de diálogo</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Guardar como PDF</translation>
    </message>
    <message>
        <source>Save as HTML</source>
        <translation>Guardar como HTML</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Web pages (*.html *.htm)</source>
        <translation>Páginas web (*.html *.htm)</translation>
    </message>
</context>
<context>
    <name>TUpgradeDevicesForm</name>
    <message>
        <source>Upgrade devices</source>
        <translation>Actualizar dispositivos</translation>
    </message>
    <message>
        <source>Upgrade Filename</source>
        <translation>Archivo de actualización</translation>
    </message>
    <message>
        <source>Use a catalogue...</source>
        <translation>Usar un catálogo...</translation>
    </message>
    <message>
        <source>Expected version</source>
        <translation>Versión esperada</translation>
    </message>
    <message>
        <source>firmware text after the upgrade (optional)</source>
        <translation>texto del firmware tras la actualización (opcional)</translation>
    </message>
    <message>
        <source>Send to devices already at it</source>
        <translation>Enviar también a los que ya tienen la versión</translation>
    </message>
    <message>
        <source>Verify each device after its restart</source>
        <translation>Verificar cada dispositivo tras su reinicio</translation>
    </message>
    <message>
        <source>One device of each type first</source>
        <translation>Primero un dispositivo de cada tipo</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Retry failed</source>
        <translation>Reintentar fallidos</translation>
    </message>
    <message>
        <source>Save report...</source>
        <translation>Guardar informe...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>1 device is still being verified.</source>
        <translation>1 dispositivo aún se está verificando.</translation>
    </message>
    <message numerus="yes">
        <source>%n devices are still being verified.</source>
        <translation>
            <numerusform>%n dispositivo aún se está verificando.</numerusform>
            <numerusform>%n dispositivos aún se están verificando.</numerusform>
        </translation>
    </message>
    <message>
        <source> Close anyway? They are reported as not verified.</source>
        <translation> ¿Cerrar de todos modos? Se notificarán como no verificados.</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Guardar informe</translation>
    </message>
    <message>
        <source>Use a catalogue</source>
        <translation>Usar un catálogo</translation>
    </message>
    <message>
        <source>Firmware catalogues (*.csv);;All files (*)</source>
        <translation>Catálogos de firmware (*.csv);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Choose the upgrade file</source>
        <translation>Elija el archivo de actualización</translation>
    </message>
    <message>
        <source>Upgrade devices (%1)</source>
        <translation>Actualizar dispositivos (%1)</translation>
    </message>
    <message>
        <source>Each device gets the file and version of its type from %1</source>
        <translation>Cada dispositivo recibe el archivo y la versión de su tipo desde %1</translation>
    </message>
    <message>
        <source>No device to upgrade.</source>
        <translation>Ningún dispositivo para actualizar.</translation>
    </message>
    <message numerus="yes">
        <source>Choose the file to send to the %n devices.</source>
        <translation>
            <numerusform>Elija el archivo que se enviará al dispositivo (%n).</numerusform>
            <numerusform>Elija el archivo que se enviará a los %n dispositivos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopping: the uploads under way finish, no other starts. </source>
        <translation>Deteniendo: las cargas en curso terminan, no se inicia ninguna otra. </translation>
    </message>
    <message>
        <source>Running: </source>
        <translation>En curso: </translation>
    </message>
    <message>
        <source>Ready: </source>
        <translation>Listo: </translation>
    </message>
    <message>
        <source>Nothing to send: </source>
        <translation>Nada que enviar: </translation>
    </message>
    <message>
        <source>Done: </source>
        <translation>Terminado: </translation>
    </message>
    <message>
        <source>Not verified (closed)</source>
        <translation>No verificado (cerrado)</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Each device, what the file means for it, and where its upgrade stands</source>
        <translation>Cada dispositivo, lo que el archivo supone para él y en qué punto está su actualización</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
</context>
<context>
    <name>TUpgradeFileChoice</name>
    <message>
        <source>Upgrade files (*.bin;*.cfg;*.gz;*.zip)</source>
        <translation>Archivos de actualización (*.bin;*.cfg;*.gz;*.zip)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Todos los archivos (*.*)</translation>
    </message>
</context>
<context>
    <name>TUpgradeForm</name>
    <message>
        <source>Upgrade</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source> Upgrade Parameters </source>
        <translation> Parámetros de actualización </translation>
    </message>
    <message>
        <source>Upgrade Filename</source>
        <translation>Archivo a enviar</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Waiting end of programming ...</source>
        <translation>Esperando el fin de la programación ...</translation>
    </message>
    <message>
        <source>Choose the upgrade file</source>
        <translation>Elija el archivo de actualización</translation>
    </message>
    <message>
        <source>The upload could not be started.</source>
        <translation>No se pudo iniciar la carga.</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
</context>
<context>
    <name>TVisitMarks</name>
    <message>
        <source>Changed: </source>
        <translation>Cambiado: </translation>
    </message>
    <message>
        <source>Gone</source>
        <translation>Desaparecido</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <source>since opened: %1 new, %2 changed, %3 missing</source>
        <translation>desde la apertura: %1 nuevos, %2 cambiados, %3 ausentes</translation>
    </message>
</context>
</TS>
