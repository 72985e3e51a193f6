// Test peer: a minimal pomelo game server (one master, one TLS connector).
//
// Environment:
//   POMELO_PEER_DIR          work directory (config is written there; required)
//   POMELO_PEER_PORT         client port of the connector
//   POMELO_PEER_MASTER_PORT  port of the master
//   POMELO_PEER_CERT / _KEY  server certificate and key (PEM); without them the
//                            connector speaks plain TCP
//   POMELO_PEER_HEARTBEAT    heartbeat interval in seconds (default 3)
// The connector writes its pid to <POMELO_PEER_DIR>/connector.pid once its own
// socket listens; a port taken by another process ends the peer with
// <POMELO_PEER_DIR>/port-taken, so the test can start it again on other ports.
'use strict';
var fs = require('fs');
var path = require('path');

var work = process.env.POMELO_PEER_DIR;
if (!work) {
  console.error('POMELO_PEER_DIR is not set');
  process.exit(2);
}
var isMaster = !process.argv.some(function(a) { return a.indexOf('serverType=') === 0; });

function prepare() {
  var conf = path.join(work, 'config');
  fs.mkdirSync(conf, { recursive: true });
  fs.writeFileSync(path.join(conf, 'master.json'), JSON.stringify({
    development: { id: 'master-server-1', host: '127.0.0.1',
                   port: Number(process.env.POMELO_PEER_MASTER_PORT) }
  }));
  fs.writeFileSync(path.join(conf, 'servers.json'), JSON.stringify({
    development: { connector: [{ id: 'connector-server-1', host: '127.0.0.1',
                                 clientHost: '127.0.0.1',
                                 clientPort: Number(process.env.POMELO_PEER_PORT),
                                 frontend: true }] }
  }));
  ['dictionary.json', 'serverProtos.json', 'clientProtos.json'].forEach(function(f) {
    fs.copyFileSync(path.join(__dirname, 'config', f), path.join(conf, f));
  });
  var appLink = path.join(work, 'app');
  if (!fs.existsSync(appLink)) {
    fs.symlinkSync(path.join(__dirname, 'app'), appLink);
  }
}

if (isMaster) {
  prepare();
}

// pomelo 2.2.7's TCP socket hands its send options object to socket.write as
// the encoding, which Node 20 rejects; pass only a real encoding on.
var TcpSocket = require('pomelo/lib/connectors/hybrid/tcpsocket');
TcpSocket.prototype.send = function(msg, encode, cb) {
  if (typeof encode === 'string') {
    this._socket.write(msg, encode, cb);
  } else {
    this._socket.write(msg, cb);
  }
};

var pomelo = require('pomelo');
var Message = require('pomelo-protocol').Message;
var app = pomelo.createApp({ base: work });
app.set('name', 'lumira-peer');

app.configure('development', 'connector', function() {
  var config = {
    connector: pomelo.connectors.hybridconnector,
    heartbeat: Number(process.env.POMELO_PEER_HEARTBEAT || 3),
    useDict: true,
    useProtobuf: true,
    // A message {__raw: base64} goes out as exactly those body bytes (route
    // uncompressed), so that tests can send bodies the server's own encoder
    // would never write; everything else is encoded as usual.
    encode: function(reqId, route, msg) {
      if (msg && typeof msg.__raw === 'string') {
        var raw = Buffer.from(msg.__raw, 'base64');
        return reqId ? Message.encode(reqId, Message.TYPE_RESPONSE, 0, null, raw)
                     : Message.encode(0, Message.TYPE_PUSH, 0, route, raw);
      }
      return this.connector.encode(reqId, route, msg);
    }
  };
  if (process.env.POMELO_PEER_CERT) {
    config.ssl = {
      cert: fs.readFileSync(process.env.POMELO_PEER_CERT),
      key: fs.readFileSync(process.env.POMELO_PEER_KEY)
    };
  }
  app.set('connectorConfig', config);
});

app.start(function(err) {
  if (err) {
    console.error('start failed', err);
    process.exit(1);
  }
  if (app.getServerType() === 'connector') {
    var server = app.components.__connector__.connector.listeningServer;
    var announce = function() {
      fs.writeFileSync(path.join(work, 'connector.pid'), String(process.pid));
    };
    if (server.listening) {
      announce();
    } else {
      server.once('listening', announce);
    }
  }
});

process.on('uncaughtException', function(err) {
  console.error('uncaught', err && err.stack);
  if (err && err.code === 'EADDRINUSE') {
    fs.writeFileSync(path.join(work, 'port-taken'), String(err.port || ''));
    process.exit(1);
  }
});
